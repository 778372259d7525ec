// Ownership of components, the Assign protocol and the stream classes.
#include "platform/classes.h"

#include "TempDir.h"

#include <gtest/gtest.h>
#include <vector>

using namespace orv;

namespace {
// Records its destruction in a shared log.
class TProbe : public TComponent {
public:
    // Log is kept by reference, so it must outlive every probe. Passing AOwner to TComponent is
    // what puts the probe in its owner's component list.
    TProbe(TComponent* AOwner, std::vector<std::string>& Log, std::string Tag)
        : TComponent(AOwner), FLog(Log) {
        SetName(std::move(Tag));
    }
    // The entry is added when the destructor body runs, which is before the TComponent base
    // destructor frees any owned components. That is why an owner logs itself ahead of its
    // components.
    ~TProbe() override { FLog.push_back(Name()); }
    const char* ClassName() const override { return "TProbe"; }
    // Only TKiller's destructor deletes Victim; a plain TProbe ignores it.
    TComponent* Victim = nullptr; // deleted by this component's destructor

private:
    std::vector<std::string>& FLog;
};

class TKiller : public TProbe {
public:
    using TProbe::TProbe;
    ~TKiller() override { delete Victim; }
};
} // namespace

TEST(Component, OwnerDeletesItsComponentsLastFirst) {
    std::vector<std::string> log;
    auto* owner = new TProbe(nullptr, log, "owner");
    new TProbe(owner, log, "a");
    new TProbe(owner, log, "b");
    EXPECT_EQ(owner->ComponentCount(), 2);
    delete owner;
    // "owner" comes first because its destructor body runs before the base frees the owned
    // components. Then "b" precedes "a": components are freed in reverse order of creation.
    EXPECT_EQ(log, (std::vector<std::string>{"owner", "b", "a"}));
}

TEST(Component, DeletingAComponentRemovesItFromItsOwner) {
    std::vector<std::string> log;
    TProbe owner(nullptr, log, "owner");
    auto* a = new TProbe(&owner, log, "a");
    auto* b = new TProbe(&owner, log, "b");
    // Deleting a removes it from the owner's list, so the owner later frees only b and does not
    // free a a second time.
    delete a;
    ASSERT_EQ(owner.ComponentCount(), 1);
    EXPECT_EQ(owner.Components(0), b);
    EXPECT_EQ(b->Owner(), &owner);
}

TEST(Component, ADestructorThatDeletesASiblingIsSafe) {
    std::vector<std::string> log;
    {
        TProbe owner(nullptr, log, "owner");
        auto* victim = new TProbe(&owner, log, "victim");
        auto* killer = new TKiller(&owner, log, "killer");
        killer->Victim = victim;
    }
    // The owner frees killer first, being the last created. TKiller's body deletes victim, which
    // logs and leaves the owner's list, and only then does the TProbe destructor log "killer". The
    // owner must not reach victim again.
    EXPECT_EQ(log, (std::vector<std::string>{"owner", "victim", "killer"}));
}

TEST(Component, InsertComponentMovesOwnership) {
    std::vector<std::string> log;
    TProbe first(nullptr, log, "first");
    TProbe second(nullptr, log, "second");
    auto* c = new TProbe(&first, log, "c");
    // InsertComponent takes c out of first's list, so first will not free it.
    second.InsertComponent(c);
    EXPECT_EQ(first.ComponentCount(), 0);
    EXPECT_EQ(second.ComponentCount(), 1);
    EXPECT_EQ(c->Owner(), &second);
}

TEST(Component, MessagesNameTheComponentAndStatesToggle) {
    std::vector<std::string> log;
    TProbe p(nullptr, log, "GeoMap1");
    EXPECT_EQ(ComponentMessage(p, "insufficient memory"),
              "Component \"GeoMap1\": insufficient memory");
    p.SetLoading(true);
    EXPECT_TRUE(p.IsLoading());
    p.SetLoading(false);
    EXPECT_FALSE(p.IsLoading());
    p.SetDesigning(true);
    EXPECT_TRUE(p.IsDesigning());
}

TEST(Persistent, DefaultAssignRaisesNamingBothClasses) {
    std::vector<std::string> log;
    TProbe a(nullptr, log, "a");
    TMemoryStream s;
    try {
        // TProbe does not override Assign, so the base rejects the call and the message uses
        // ClassName for both source and destination.
        a.Assign(a);
        FAIL();
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), "Cannot assign a TProbe to a TProbe");
    }
}

TEST(MemoryStream, ReadWriteSeekAndShortReads) {
    TMemoryStream s;
    s.WriteBuffer("abcdef", 6);
    EXPECT_EQ(s.Size(), 6);
    EXPECT_EQ(s.Position(), 6);
    s.SetPosition(2);
    char buf[8] = {};
    // Read returns the bytes actually copied: 4 of the 8 asked for, since position 2 of 6 leaves
    // 4. buf was zeroed, so the result stays terminated for EXPECT_STREQ.
    EXPECT_EQ(s.Read(buf, 8), 4);
    EXPECT_STREQ(buf, "cdef");
    s.Seek(-1, soEnd);
    // Seek(-1, soEnd) leaves position 5, so only 1 of the 2 requested bytes is available.
    EXPECT_THROW(s.ReadBuffer(buf, 2), EInOutError); // a short read is an error
    s.SetPosition(10);                                // past the end: a write fills the gap
    s.WriteBuffer("x", 1);
    // Writing 1 byte at position 10 makes the size 11, and bytes 6..9 are filled with zeros.
    EXPECT_EQ(s.Size(), 11);
    EXPECT_EQ(s.Memory()[8], 0);
    s.SetSize(3);
    // Shrinking to 3 pulls the position down from 11 to the new end.
    EXPECT_EQ(s.Position(), 3);
}

TEST(FileStream, RoundTripAndErrorsNameTheFile) {
    orvtest::TTempDir dir;
    const std::string name = dir.File("data.bin");
    {
        // The inner scope closes the stream before LoadFromFile and the read-only open below use
        // the file.
        TFileStream out(name, fmCreate);
        out.WriteBuffer("0123456789", 10);
        out.Flush();
    }
    TMemoryStream copy;
    copy.LoadFromFile(name);
    EXPECT_EQ(copy.Size(), 10);
    {
        TFileStream in(name, fmOpenRead);
        EXPECT_EQ(in.Size(), 10);
        in.Seek(4, soBeginning);
        char c = 0;
        in.ReadBuffer(&c, 1);
        EXPECT_EQ(c, '4');
        in.Seek(0, soEnd);
        EXPECT_THROW(in.ReadBuffer(&c, 1), EInOutError);
    }
    try {
        TFileStream missing(dir.File("missing.bin"), fmOpenRead);
        FAIL();
    } catch (const EInOutError& e) {
        EXPECT_NE(e.Message().find("missing.bin"), std::string::npos);
        // ErrorCode carries the C library's errno value for the failed open.
        EXPECT_EQ(e.ErrorCode(), ENOENT);
    }
    // Opening the directory itself for reading must also raise EInOutError.
    EXPECT_THROW(TFileStream(dir.Path().string(), fmOpenRead), EInOutError);
}
