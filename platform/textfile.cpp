// TTextFile: buffered 8-bit text file reading and writing.
#include "platform/textfile.h"

#include "platform/codepage.h"
#include "platform/sysutils.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace orv {

namespace {
// Read buffer capacity, and also the size at which pending writes are flushed. The check runs only
// after appending, so a single large Write can grow the buffer past it before FlushWrites empties
// it.
constexpr size_t kBufferSize = 1 << 16;
}

// A file that was never opened, or is already closed, has nothing to flush or close.
TTextFile::~TTextFile() {
    if (FHandle < 0)
        return;
    try {
        Close();
    } catch (const Exception&) {
        // A destructor cannot report; callers that care call Close().
    }
}

void TTextFile::Reset() {
    // Reopening an open file closes it first, which flushes pending writes, so a file written and
    // then Reset reads back everything written.
    if (FHandle >= 0)
        Close();
    FHandle = ::open(FFileName.c_str(), O_RDONLY | O_CLOEXEC);
    if (FHandle < 0)
        RaiseInOutError("Cannot open file", FFileName, errno);
    FWriting = false;
    // FillBuffer reads into the buffer's whole size, so the buffer is sized here; FPos = FFill = 0
    // makes the first read go to the file.
    FBuffer.assign(kBufferSize, '\0');
    FPos = FFill = 0;
    FAtEnd = false;
}

void TTextFile::Rewrite() {
    if (FHandle >= 0)
        Close();
    FHandle = ::open(FFileName.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (FHandle < 0)
        RaiseInOutError("Cannot create file", FFileName, errno);
    FWriting = true;
    // In write mode the buffer holds only the bytes not yet written, so it starts empty and its
    // size is the pending count.
    FBuffer.clear();
}

void TTextFile::Append() {
    if (FHandle >= 0)
        Close();
    FHandle = ::open(FFileName.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (FHandle < 0)
        RaiseInOutError("Cannot open file", FFileName, errno);
    FWriting = true;
    FBuffer.clear();
}

void TTextFile::Close() {
    if (FHandle < 0)
        return;
    const int handle = FHandle;
    // The descriptor is closed and FHandle reset even when the flush throws, so the object is
    // closed whether or not the error propagates.
    try {
        if (FWriting)
            FlushWrites();
    } catch (...) {
        ::close(handle);
        FHandle = -1;
        throw;
    }
    FHandle = -1;
    // A close failure is raised only after writing, where it can mean lost data; after reading it
    // is ignored.
    if (::close(handle) != 0 && FWriting)
        RaiseInOutError("Cannot write file", FFileName, errno);
}

void TTextFile::RequireMode(bool Writing) const {
    if (FHandle < 0)
        throw EInOutError("File not open: \"" + FFileName + "\"", EBADF);
    if (Writing != FWriting)
        throw EInOutError(
            std::string(Writing ? "File not open for output: \"" : "File not open for input: \"") +
                FFileName + "\"",
            EBADF);
}

bool TTextFile::FillBuffer() {
    // Unread bytes are served first; a new chunk is read only when FPos reaches FFill, and it
    // replaces the whole buffer.
    if (FPos < FFill)
        return true;
    // Once read has returned 0, FAtEnd stays set and later calls return false without touching the
    // file, until Reset clears it.
    if (FAtEnd)
        return false;
    for (;;) {
        const ssize_t n = ::read(FHandle, FBuffer.data(), FBuffer.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            RaiseInOutError("Cannot read file", FFileName, errno);
        }
        FPos = 0;
        FFill = static_cast<size_t>(n);
        if (n == 0) {
            FAtEnd = true;
            return false;
        }
        return true;
    }
}

bool TTextFile::Eof() {
    RequireMode(false);
    // Eof may read a chunk to learn whether any byte is left, which is why it is not const.
    return !FillBuffer();
}

int TTextFile::PeekByte() {
    RequireMode(false);
    if (!FillBuffer())
        return -1;
    return static_cast<uint8_t>(FBuffer[FPos]);
}

int TTextFile::ReadByte() {
    RequireMode(false);
    if (!FillBuffer())
        return -1;
    return static_cast<uint8_t>(FBuffer[FPos++]);
}

std::string TTextFile::ReadLn() {
    RequireMode(false);
    std::string bytes;
    while (FillBuffer()) {
        const char* start = FBuffer.data() + FPos;
        // Only the unread part is searched. Without a newline, the rest is kept and the buffer
        // refilled, so a line can span several chunks. For "ab\r\ncd" this appends "ab\r", leaves
        // FPos at 'c', and the CR is dropped below.
        const auto* nl = static_cast<const char*>(std::memchr(start, '\n', FFill - FPos));
        if (nl == nullptr) {
            bytes.append(start, FFill - FPos);
            FPos = FFill;
            continue;
        }
        bytes.append(start, static_cast<size_t>(nl - start));
        FPos += static_cast<size_t>(nl - start) + 1;
        break;
    }
    // One trailing CR is removed, whether it came before LF or at the end of the file. At the end
    // of the file the loop appends nothing, so the result is empty.
    if (!bytes.empty() && bytes.back() == '\r')
        bytes.pop_back();
    return Cp1252ToUtf8(bytes);
}

void TTextFile::Write(std::string_view Text) {
    RequireMode(true);
    // Bytes are converted before buffering, so the flush threshold counts Windows-1252 bytes, not
    // UTF-8 input.
    const std::string bytes = Utf8ToCp1252(Text);
    FBuffer.insert(FBuffer.end(), bytes.begin(), bytes.end());
    if (FBuffer.size() >= kBufferSize)
        FlushWrites();
}

void TTextFile::WriteLn(std::string_view Text) {
    Write(Text);
    // The CR LF is appended as raw bytes after the converted text, bypassing the code page
    // conversion.
    FBuffer.push_back('\r');
    FBuffer.push_back('\n');
    if (FBuffer.size() >= kBufferSize)
        FlushWrites();
}

void TTextFile::FlushWrites() {
    size_t done = 0;
    // Partial writes are continued from `done`, and EINTR retries. On any other error the buffer
    // is discarded, so a later Close does not try the same bytes again.
    while (done < FBuffer.size()) {
        const ssize_t n = ::write(FHandle, FBuffer.data() + done, FBuffer.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            FBuffer.clear();
            RaiseInOutError("Cannot write file", FFileName, errno);
        }
        done += static_cast<size_t>(n);
    }
    FBuffer.clear();
}

} // namespace orv
