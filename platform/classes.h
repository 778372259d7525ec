// The object model of the platform layer: TObject, TPersistent with its Assign protocol,
// TComponent with owner and ownership, and the stream classes.
#pragma once

#include "platform/sysutils.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace orv {

// Root of the class tree. ClassName() names the most derived class for messages.
class TObject {
public:
    TObject() = default;
    virtual ~TObject() = default;
    virtual const char* ClassName() const { return "TObject"; }
};

// An object whose state can be copied onto another object by Assign. Source.AssignTo(Dest) is
// the fallback when Dest does not know the source's class; the default raises EConvertError
// "Cannot assign a TX to a TY".
class TPersistent : public TObject {
public:
    const char* ClassName() const override { return "TPersistent"; }
    virtual void Assign(const TPersistent& Source);
    virtual void AssignTo(TPersistent& Dest) const;
};

// Horizontal alignment of a text on its reference point.
enum TAlignment : uint8_t { taLeftJustify = 0, taRightJustify = 1, taCenter = 2 };

// Component states the library reads.
enum TComponentStateFlag : uint8_t { csLoading = 1, csDesigning = 2, csDestroying = 4 };

// A named persistent object with an owner. The owner keeps the components it owns and deletes
// them, last created first, in its destructor; a component deleted earlier leaves its owner's
// list. Components are not copyable.
class TComponent : public TPersistent {
public:
    explicit TComponent(TComponent* AOwner);
    ~TComponent() override;
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;

    const char* ClassName() const override { return "TComponent"; }

    TComponent* Owner() const { return FOwner; }
    int ComponentCount() const { return static_cast<int>(FComponents.size()); }
    // Owned component i, 0-based.
    TComponent* Components(int i) const { return FComponents.at(static_cast<size_t>(i)); }
    // Moves a component into this one's list (taking it from its previous owner).
    void InsertComponent(TComponent* AComponent);
    void RemoveComponent(TComponent* AComponent);

    const std::string& Name() const { return FName; }
    virtual void SetName(const std::string& Value) { FName = Value; }

    // Bit set of TComponentStateFlag values.
    uint8_t ComponentState() const { return FComponentState; }
    bool IsLoading() const { return (FComponentState & csLoading) != 0; }
    bool IsDesigning() const { return (FComponentState & csDesigning) != 0; }
    // Loading: set while stored properties are read; Loaded() runs when it is cleared.
    void SetLoading(bool Value);
    void SetDesigning(bool Value);

protected:
    // Called when loading of stored properties has finished.
    virtual void Loaded() {}

private:
    TComponent* FOwner = nullptr;
    std::vector<TComponent*> FComponents;
    std::string FName;
    uint8_t FComponentState = 0;
};

// The text of a component message: Component "NAME": Text
std::string ComponentMessage(const TComponent& Component, std::string_view Text);

// ---------------------------------------------------------------------------------------------
// Streams
// ---------------------------------------------------------------------------------------------

enum TSeekOrigin : uint8_t { soBeginning, soCurrent, soEnd };

// A sequence of bytes with a position. Read and Write transfer what they can and return the count;
// ReadBuffer and WriteBuffer transfer all or raise EInOutError (a short read is an error).
class TStream : public TObject {
public:
    const char* ClassName() const override { return "TStream"; }
    virtual int64_t Read(void* Buffer, int64_t Count) = 0;
    virtual int64_t Write(const void* Buffer, int64_t Count) = 0;
    virtual int64_t Seek(int64_t Offset, TSeekOrigin Origin) = 0;
    virtual int64_t Size();
    virtual void SetSize(int64_t NewSize) = 0;

    int64_t Position() { return Seek(0, soCurrent); }
    void SetPosition(int64_t Pos) { Seek(Pos, soBeginning); }

    void ReadBuffer(void* Buffer, int64_t Count);
    void WriteBuffer(const void* Buffer, int64_t Count);
    // Copies Count bytes from Source (all of it from its start when Count is 0); returns the count.
    int64_t CopyFrom(TStream& Source, int64_t Count);

protected:
    // The name used in error messages ("memory stream" or the file name).
    virtual std::string Describe() const { return "stream"; }
};

// A stream held in memory. Memory() stays valid until the size changes.
class TMemoryStream : public TStream {
public:
    const char* ClassName() const override { return "TMemoryStream"; }
    int64_t Read(void* Buffer, int64_t Count) override;
    int64_t Write(const void* Buffer, int64_t Count) override;
    int64_t Seek(int64_t Offset, TSeekOrigin Origin) override;
    int64_t Size() override { return static_cast<int64_t>(FData.size()); }
    void SetSize(int64_t NewSize) override;

    uint8_t* Memory() { return FData.data(); }
    const uint8_t* Memory() const { return FData.data(); }
    void Clear();
    void LoadFromStream(TStream& Source);
    void LoadFromFile(const std::string& FileName);
    void SaveToStream(TStream& Dest);
    void SaveToFile(const std::string& FileName);

protected:
    std::string Describe() const override { return "memory stream"; }

private:
    std::vector<uint8_t> FData;
    int64_t FPosition = 0;
};

// File open modes.
enum TFileMode : uint16_t {
    fmOpenRead = 0x0000,
    fmOpenWrite = 0x0001,
    fmOpenReadWrite = 0x0002,
    fmCreate = 0xFF00, // create or truncate, then read and write
};

// A stream over a file. Errors raise EInOutError naming the file and the system's reason.
class TFileStream : public TStream {
public:
    TFileStream(const std::string& FileName, uint16_t Mode);
    ~TFileStream() override;
    TFileStream(const TFileStream&) = delete;
    TFileStream& operator=(const TFileStream&) = delete;

    const char* ClassName() const override { return "TFileStream"; }
    int64_t Read(void* Buffer, int64_t Count) override;
    int64_t Write(const void* Buffer, int64_t Count) override;
    int64_t Seek(int64_t Offset, TSeekOrigin Origin) override;
    void SetSize(int64_t NewSize) override;
    // Forces written data to the disk (fsync).
    void Flush();
    const std::string& FileName() const { return FFileName; }

protected:
    std::string Describe() const override { return FFileName; }

private:
    std::string FFileName;
    int FHandle = -1;
};

} // namespace orv
