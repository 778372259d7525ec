// The file seam of the database: TGdbFile and the folder operations, each announcing itself to
// the test hook before it acts.
#include "geodb/GdbFileIO.h"

#include "platform/sysutils.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>
#include <utility>

namespace orv {

namespace {
// A function-local static, so the hook is constructed on first use and is shared by every
// operation in the program.
TGdbFileHook &Hook() {
    static TGdbFileHook hook;
    return hook;
}

// An empty std::function tests false, so nothing is called while no hook is installed. A hook that
// throws stops the operation before it touches the disk.
void Announce(std::string_view Operation, const std::string &FileName) {
    if (Hook())
        Hook()(Operation, FileName);
}
} // namespace

// Returns the old hook so that a test can put it back afterwards.
TGdbFileHook SetGdbFileHook(TGdbFileHook NewHook) {
    return std::exchange(Hook(), std::move(NewHook));
}

TGdbFile::TGdbFile(const std::string &FileName, uint16_t Mode) {
    // Announced before the stream is made, so a hook can fail the call before fmCreate creates or
    // truncates the file.
    Announce(Mode == fmCreate ? "create" : "open", FileName);
    FStream = std::make_unique<TFileStream>(FileName, Mode);
}

int64_t TGdbFile::Size() {
    return FStream->Size();
}

void TGdbFile::ReadAt(int64_t Position, void *Buffer, int64_t Count) {
    Announce("read", FileName());
    FStream->SetPosition(Position);
    FStream->ReadBuffer(Buffer, Count);
}

void TGdbFile::WriteAt(int64_t Position, const void *Buffer, int64_t Count) {
    Announce("write", FileName());
    FStream->SetPosition(Position);
    FStream->WriteBuffer(Buffer, Count);
}

void TGdbFile::Truncate(int64_t NewSize) {
    Announce("truncate", FileName());
    FStream->SetSize(NewSize);
}

void TGdbFile::Flush() {
    Announce("flush", FileName());
    FStream->Flush();
}

bool GdbFileExists(const std::string &FileName) {
    // The file is opened only to probe it and is closed at once.
    const int handle = ::open(FileName.c_str(), O_RDONLY | O_CLOEXEC);
    if (handle >= 0) {
        ::close(handle);
        return true;
    }
    // Only ENOENT counts as missing; every other errno raises.
    if (errno == ENOENT)
        return false;
    RaiseInOutError("Cannot open file", FileName, errno);
}

void GdbCreateEmptyFile(const std::string &FileName) {
    // The create is announced and the file closed when the object leaves scope.
    TGdbFile file(FileName, fmCreate);
}

void GdbRenameFile(const std::string &OldName, const std::string &NewName) {
    Announce("rename", OldName);
    if (std::rename(OldName.c_str(), NewName.c_str()) != 0)
        RaiseInOutError("Cannot rename file", OldName, errno);
}

void GdbDeleteFile(const std::string &FileName) {
    Announce("delete", FileName);
    // ENOENT is tolerated, so deleting the same file twice succeeds.
    if (::unlink(FileName.c_str()) != 0 && errno != ENOENT)
        RaiseInOutError("Cannot delete file", FileName, errno);
}

void GdbSyncDirectory(const std::string &Folder) {
    Announce("syncdir", Folder);
    // An empty folder name means the current directory.
    const std::string name = Folder.empty() ? "." : Folder;
    const int handle = ::open(name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (handle < 0)
        RaiseInOutError("Cannot open folder", name, errno);
    const int rc = ::fsync(handle);
    // errno is saved before close, which may overwrite it.
    const int code = errno;
    ::close(handle);
    if (rc != 0 && code != EINVAL) // some file systems cannot sync a folder; nothing to force then
        RaiseInOutError("Cannot flush folder", name, code);
}

} // namespace orv
