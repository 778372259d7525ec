// The thin seam through which the database reaches its files. Every operation calls the hook set
// by SetGdbFileHook first, so that a test can make the Nth operation fail (by throwing) or copy
// the files at that moment to see what a crash there would leave behind.
#pragma once

#include "platform/classes.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace orv {

// Operation is one of "open", "create", "read", "write", "truncate", "flush", "rename",
// "delete", "syncdir"; FileName is the file (or folder) it acts on.
using TGdbFileHook = std::function<void(std::string_view Operation, const std::string &FileName)>;
// Installs a hook (an empty one removes it); returns the previous one.
TGdbFileHook SetGdbFileHook(TGdbFileHook Hook);

// One open database file. Errors raise EInOutError naming the file and the system's reason; a
// short read is an error.
class TGdbFile {
public:
    // Mode: fmOpenRead, fmOpenReadWrite or fmCreate (create or truncate).
    TGdbFile(const std::string &FileName, uint16_t Mode);

    int64_t Size();
    void ReadAt(int64_t Position, void *Buffer, int64_t Count);
    void WriteAt(int64_t Position, const void *Buffer, int64_t Count);
    void Truncate(int64_t NewSize);
    // Forces the written data to the disk.
    void Flush();
    const std::string &FileName() const { return FStream->FileName(); }

private:
    std::unique_ptr<TFileStream> FStream;
};

// The existence test: true when FileName can be opened for reading, false when it does not
// exist; any other failure (a folder in the path that cannot be searched, a file that cannot be
// read) raises EInOutError, so that an existing file is never taken for a missing one.
bool GdbFileExists(const std::string &FileName);
// Creates an empty file (an existing one is truncated).
void GdbCreateEmptyFile(const std::string &FileName);
// Replaces NewName by OldName atomically.
void GdbRenameFile(const std::string &OldName, const std::string &NewName);
// Deletes a file; a file that does not exist counts as deleted.
void GdbDeleteFile(const std::string &FileName);
// Forces the folder's entries (creations, renames, deletions) to the disk.
void GdbSyncDirectory(const std::string &Folder);

} // namespace orv
