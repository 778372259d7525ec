// TPersistent, TComponent and the stream classes.
#include "platform/classes.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

namespace orv {

// ---------------------------------------------------------------------------------------------
// TPersistent
// ---------------------------------------------------------------------------------------------

void TPersistent::Assign(const TPersistent& Source) {
    // Assign hands the work to the source's AssignTo; the base AssignTo throws, so a pair of
    // classes where neither side overrides fails with EConvertError naming both.
    Source.AssignTo(*this);
}

void TPersistent::AssignTo(TPersistent& Dest) const {
    throw EConvertError(std::string("Cannot assign a ") + ClassName() + " to a " +
                        Dest.ClassName());
}

// ---------------------------------------------------------------------------------------------
// TComponent
// ---------------------------------------------------------------------------------------------

TComponent::TComponent(TComponent* AOwner) {
    // The owner records the new component and deletes it in its own destructor.
    if (AOwner != nullptr)
        AOwner->InsertComponent(this);
}

TComponent::~TComponent() {
    FComponentState |= csDestroying;
    // Delete owned components last first. A component's destructor may delete a sibling, which
    // then leaves this list itself, so take one at a time from the live list.
    while (!FComponents.empty()) {
        TComponent* child = FComponents.back();
        FComponents.pop_back();
        // The child's owner is cleared first so that its destructor skips RemoveComponent on this
        // list, which it has already left.
        child->FOwner = nullptr;
        delete child;
    }
    // A component deleted directly leaves its owner's list, so the owner will not delete it a
    // second time.
    if (FOwner != nullptr)
        FOwner->RemoveComponent(this);
}

void TComponent::InsertComponent(TComponent* AComponent) {
    // Inserting a component that is already owned here does nothing, so the list never holds
    // duplicates.
    if (AComponent == nullptr || AComponent->FOwner == this)
        return;
    // A component has at most one owner; inserting it elsewhere first removes it from its old
    // owner.
    if (AComponent->FOwner != nullptr)
        AComponent->FOwner->RemoveComponent(AComponent);
    FComponents.push_back(AComponent);
    AComponent->FOwner = this;
}

void TComponent::RemoveComponent(TComponent* AComponent) {
    auto it = std::find(FComponents.begin(), FComponents.end(), AComponent);
    if (it != FComponents.end()) {
        FComponents.erase(it);
        AComponent->FOwner = nullptr;
    }
}

void TComponent::SetLoading(bool Value) {
    // Loaded runs only on the change from loading to not loading, so clearing the flag twice calls
    // it once.
    const bool was = IsLoading();
    if (Value)
        FComponentState |= csLoading;
    else
        FComponentState &= static_cast<uint8_t>(~csLoading);
    if (was && !Value)
        Loaded();
}

void TComponent::SetDesigning(bool Value) {
    if (Value)
        FComponentState |= csDesigning;
    else
        FComponentState &= static_cast<uint8_t>(~csDesigning);
}

std::string ComponentMessage(const TComponent& Component, std::string_view Text) {
    // For example, a component named Grid and the text "bad value" give: Component "Grid": bad
    // value.
    std::string s = "Component \"";
    s += Component.Name();
    s += "\": ";
    s += Text;
    return s;
}

// ---------------------------------------------------------------------------------------------
// TStream
// ---------------------------------------------------------------------------------------------

int64_t TStream::Size() {
    // The size is found by seeking to the end and back, so the stream must support seeking; Seek
    // returns the new position.
    const int64_t pos = Seek(0, soCurrent);
    const int64_t size = Seek(0, soEnd);
    Seek(pos, soBeginning);
    return size;
}

void TStream::ReadBuffer(void* Buffer, int64_t Count) {
    // Any short read throws, as does a negative count, so a caller that returns normally has all
    // Count bytes.
    if (Count < 0 || Read(Buffer, Count) != Count)
        throw EInOutError("Stream read error: " + Describe() + ": unexpected end of data", 0);
}

void TStream::WriteBuffer(const void* Buffer, int64_t Count) {
    if (Count < 0 || Write(Buffer, Count) != Count)
        throw EInOutError("Stream write error: " + Describe(), 0);
}

int64_t TStream::CopyFrom(TStream& Source, int64_t Count) {
    // A count of 0 means the whole source from its start, not nothing.
    if (Count == 0) {
        Source.SetPosition(0);
        Count = Source.Size();
    }
    // The copy goes through a buffer of at most 64 KiB, made smaller when fewer bytes are to be
    // copied.
    std::vector<uint8_t> buffer(static_cast<size_t>(std::min<int64_t>(Count, 1 << 16)));
    int64_t left = Count;
    while (left > 0) {
        const int64_t n = std::min<int64_t>(left, static_cast<int64_t>(buffer.size()));
        // ReadBuffer throws if the source runs out before Count bytes are copied.
        Source.ReadBuffer(buffer.data(), n);
        WriteBuffer(buffer.data(), n);
        left -= n;
    }
    return Count;
}

// ---------------------------------------------------------------------------------------------
// TMemoryStream
// ---------------------------------------------------------------------------------------------

int64_t TMemoryStream::Read(void* Buffer, int64_t Count) {
    const int64_t size = Size();
    // A read at or past the end returns 0 instead of failing.
    if (Count <= 0 || FPosition >= size)
        return 0;
    const int64_t n = std::min(Count, size - FPosition);
    std::memcpy(Buffer, FData.data() + FPosition, static_cast<size_t>(n));
    FPosition += n;
    return n;
}

int64_t TMemoryStream::Write(const void* Buffer, int64_t Count) {
    if (Count <= 0)
        return 0;
    const int64_t end = FPosition + Count;
    // Writing past the end grows the data; a gap left by seeking beyond the end is filled with
    // zeros by resize.
    if (end > Size())
        FData.resize(static_cast<size_t>(end));
    std::memcpy(FData.data() + FPosition, Buffer, static_cast<size_t>(Count));
    FPosition = end;
    return Count;
}

int64_t TMemoryStream::Seek(int64_t Offset, TSeekOrigin Origin) {
    int64_t base = 0;
    if (Origin == soCurrent)
        base = FPosition;
    else if (Origin == soEnd)
        base = Size();
    // A seek before the start is clamped to 0, while positions past the end are kept.
    FPosition = std::max<int64_t>(0, base + Offset);
    return FPosition;
}

void TMemoryStream::SetSize(int64_t NewSize) {
    FData.resize(static_cast<size_t>(std::max<int64_t>(0, NewSize)));
    // Shrinking pulls the position back to the new end.
    FPosition = std::min(FPosition, Size());
}

void TMemoryStream::Clear() {
    FData.clear();
    FData.shrink_to_fit();
    FPosition = 0;
}

void TMemoryStream::LoadFromStream(TStream& Source) {
    // The whole source is read from its start, whatever its current position.
    Source.SetPosition(0);
    const int64_t size = Source.Size();
    // The data is read into a separate buffer first, so if ReadBuffer throws, the old contents and
    // position remain.
    std::vector<uint8_t> data(static_cast<size_t>(size));
    Source.ReadBuffer(data.data(), size);
    FData.swap(data);
    FPosition = 0;
}

void TMemoryStream::LoadFromFile(const std::string& FileName) {
    TFileStream file(FileName, fmOpenRead);
    LoadFromStream(file);
}

void TMemoryStream::SaveToStream(TStream& Dest) {
    Dest.WriteBuffer(FData.data(), Size());
}

void TMemoryStream::SaveToFile(const std::string& FileName) {
    TFileStream file(FileName, fmCreate);
    SaveToStream(file);
}

// ---------------------------------------------------------------------------------------------
// TFileStream
// ---------------------------------------------------------------------------------------------

TFileStream::TFileStream(const std::string& FileName, uint16_t Mode) : FFileName(FileName) {
    int flags = O_CLOEXEC;
    // fmCreate is compared as a whole value, while the other modes are told apart by their low two
    // bits.
    if (Mode == fmCreate)
        flags |= O_RDWR | O_CREAT | O_TRUNC;
    else if ((Mode & 3) == fmOpenWrite)
        flags |= O_WRONLY;
    else if ((Mode & 3) == fmOpenReadWrite)
        flags |= O_RDWR;
    else
        flags |= O_RDONLY;
    // The 0644 permissions apply only when the file is created, and the process umask still
    // narrows them.
    FHandle = ::open(FileName.c_str(), flags, 0644);
    if (FHandle < 0)
        RaiseInOutError(Mode == fmCreate ? "Cannot create file" : "Cannot open file", FileName,
                        errno);
    struct stat st {};
    // Opening a directory for reading can succeed, so a directory is closed and reported as
    // EISDIR.
    if (::fstat(FHandle, &st) == 0 && S_ISDIR(st.st_mode)) {
        ::close(FHandle);
        FHandle = -1;
        RaiseInOutError("Cannot open file", FileName, EISDIR);
    }
}

TFileStream::~TFileStream() {
    if (FHandle >= 0)
        ::close(FHandle);
}

int64_t TFileStream::Read(void* Buffer, int64_t Count) {
    int64_t done = 0;
    auto* p = static_cast<uint8_t*>(Buffer);
    while (done < Count) {
        const ssize_t n = ::read(FHandle, p + done, static_cast<size_t>(Count - done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            RaiseInOutError("Cannot read file", FFileName, errno);
        }
        // End of file stops the loop early and returns fewer bytes, which makes ReadBuffer throw;
        // interrupted reads are retried.
        if (n == 0)
            break;
        done += n;
    }
    return done;
}

int64_t TFileStream::Write(const void* Buffer, int64_t Count) {
    int64_t done = 0;
    const auto* p = static_cast<const uint8_t*>(Buffer);
    while (done < Count) {
        // Short writes are continued until all Count bytes are written, and an interrupted call is
        // retried.
        const ssize_t n = ::write(FHandle, p + done, static_cast<size_t>(Count - done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            RaiseInOutError("Cannot write file", FFileName, errno);
        }
        done += n;
    }
    return done;
}

int64_t TFileStream::Seek(int64_t Offset, TSeekOrigin Origin) {
    const int whence = Origin == soBeginning ? SEEK_SET : Origin == soCurrent ? SEEK_CUR : SEEK_END;
    const off_t r = ::lseek(FHandle, static_cast<off_t>(Offset), whence);
    if (r < 0)
        RaiseInOutError("Cannot seek in file", FFileName, errno);
    return static_cast<int64_t>(r);
}

void TFileStream::SetSize(int64_t NewSize) {
    if (::ftruncate(FHandle, static_cast<off_t>(NewSize)) != 0)
        RaiseInOutError("Cannot resize file", FFileName, errno);
}

void TFileStream::Flush() {
    // fsync pushes the file's data through to the storage device, not just into the system cache.
    if (::fsync(FHandle) != 0)
        RaiseInOutError("Cannot flush file", FFileName, errno);
}

} // namespace orv
