// TTextFile: a text file of 8-bit characters. Reading accepts lines ended by CR LF or LF and
// converts Windows-1252 to UTF-8; writing converts UTF-8 to Windows-1252 and ends lines with CR LF.
//
// The file is read through a buffer of its own. Line reads and the byte-level reads used by the tag
// readers share that buffer, so a reader that consumes part of a line leaves the rest of it for
// the next ReadLn.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orv {

class TTextFile {
public:
    TTextFile() = default;
    explicit TTextFile(std::string FileName) : FFileName(std::move(FileName)) {}
    ~TTextFile(); // closes the file; a write error at that point is lost, so call Close()
    TTextFile(const TTextFile&) = delete;
    TTextFile& operator=(const TTextFile&) = delete;

    // Names the file for the next Reset, Rewrite or Append.
    void AssignFile(std::string FileName) { FFileName = std::move(FileName); }
    const std::string& FileName() const { return FFileName; }

    // Opens the file for reading; EInOutError naming the file when it cannot be opened.
    void Reset();
    // Creates or truncates the file for writing.
    void Rewrite();
    // Opens the file for writing at its end (creating it when missing).
    void Append();
    // Writes what is buffered and closes the file; EInOutError when the data cannot be written.
    void Close();
    bool IsOpen() const { return FHandle >= 0; }

    // Reading. Eof() is true when no byte is left.
    bool Eof();
    // One line as UTF-8, without its line end. At the end of the file the result is empty.
    std::string ReadLn();
    // Byte level (Windows-1252 bytes): the next byte without consuming it, or -1 at the end.
    int PeekByte();
    int ReadByte();

    // Writing (UTF-8 text, stored as Windows-1252).
    void Write(std::string_view Text);
    void WriteLn(std::string_view Text = {});

private:
    bool FillBuffer();
    void FlushWrites();
    void RequireMode(bool Writing) const;

    std::string FFileName;
    int FHandle = -1;
    bool FWriting = false;
    std::vector<char> FBuffer;
    size_t FPos = 0;   // next unread byte in FBuffer
    size_t FFill = 0;  // bytes held in FBuffer
    bool FAtEnd = false;
};

} // namespace orv
