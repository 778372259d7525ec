// The tag readers over text files and streams, sharing one scanner over a byte source.
#include "kits/core/Orv_streams.h"

#include "platform/codepage.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace orv {

namespace {

// Byte source over a text file: the file's own buffer, so that line reads continue after us.
class TTextFileBytes {
public:
    // Holds only a reference, so the text file must outlive this source; nothing is buffered here,
    // so the file's position is exactly what has been consumed.
    explicit TTextFileBytes(TTextFile& File) : FFile(File) {}
    // ReadNextTag needs Peek to show the next byte without consuming it and Get to consume it,
    // both giving -1 at the end of the input.
    int Peek() { return FFile.PeekByte(); }
    int Get() { return FFile.ReadByte(); }

private:
    TTextFile& FFile;
};

// Byte source over a stream: reads ahead in chunks and, when done, seeks the stream back to the
// first byte not consumed.
class TStreamBytes {
public:
    // Position and fill count start at 0, so the first Peek or Get triggers a read of up to 4096
    // bytes.
    explicit TStreamBytes(TStream& Stream) : FStream(Stream), FBuffer(4096) {}
    // Seeks back over bytes read ahead but not consumed: with 4096 bytes read and 100 consumed,
    // the stream moves back 3996 bytes.
    ~TStreamBytes() {
        if (FPos < FFill)
            FStream.Seek(-static_cast<int64_t>(FFill - FPos), soCurrent);
    }
    // Copying is deleted because the destructor of each copy would seek the shared stream back
    // again.
    TStreamBytes(const TStreamBytes&) = delete;
    TStreamBytes& operator=(const TStreamBytes&) = delete;

    // Buffered bytes are uint8_t, so a byte reads as 0..255 and -1 stays free to mark the end.
    int Peek() { return Fill() ? FBuffer[FPos] : -1; }
    int Get() { return Fill() ? FBuffer[FPos++] : -1; }

private:
    // A new chunk is read only once every buffered byte is consumed; a read returning no bytes
    // ends the input.
    bool Fill() {
        if (FPos < FFill)
            return true;
        FFill = static_cast<size_t>(
            FStream.Read(FBuffer.data(), static_cast<int64_t>(FBuffer.size())));
        FPos = 0;
        return FFill > 0;
    }
    TStream& FStream;
    std::vector<uint8_t> FBuffer;
    size_t FPos = 0;
    size_t FFill = 0;
};

bool IsBlank(int c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

// Compares byte by byte after lowering each through Cp1252ToLower and returns the first matching
// index or -1; HighestIndex past the list is cut to its last entry, and a negative one searches
// nothing.
int FindTag(std::string_view Name, TTagNameList Tags, int HighestIndex) {
    const int last = std::min(HighestIndex, static_cast<int>(Tags.size()) - 1);
    for (int i = 0; i <= last; ++i) {
        const std::string_view tag = Tags[static_cast<size_t>(i)];
        if (tag.size() != Name.size())
            continue;
        bool same = true;
        for (size_t k = 0; k < tag.size() && same; ++k) {
            const auto a = static_cast<char>(Cp1252ToLower(static_cast<uint8_t>(tag[k])));
            const auto b = static_cast<char>(Cp1252ToLower(static_cast<uint8_t>(Name[k])));
            same = a == b;
        }
        if (same)
            return i;
    }
    return -1;
}

// Consumes a comment whose "<!--" has been read, through its "-->" (or to the end of the input).
template <typename Source> void SkipComment(Source& In) {
    // Counts consecutive dashes so that a '>' after two or more ends the comment, which also
    // covers '--->'.
    int dashes = 0;
    for (int c = In.Get(); c != -1; c = In.Get()) {
        if (c == '>' && dashes >= 2)
            return;
        dashes = c == '-' ? dashes + 1 : 0;
    }
}

template <typename Source>
int ReadNextTag(Source& In, TTagNameList Tags, int HighestIndex, std::string& Attributes,
                std::string& Content) {
    // Cleared first so that every return at the end of the input leaves both texts empty.
    Attributes.clear();
    Content.clear();
    for (;;) {
        int c;
        while ((c = In.Get()) != -1 && c != '<') {
        }
        if (c == -1)
            return HighestIndex;

        std::string name;
        // The name ends at a blank, '>' or '<', each only peeked, so the terminator is read with
        // the attributes or, for '<', starts the next pass.
        while ((c = In.Peek()) != -1 && !IsBlank(c) && c != '>' && c != '<') {
            name += static_cast<char>(In.Get());
            // Checked after each byte so '<!--x-->' is recognised although no blank follows '!--'.
            if (name == "!--") {
                SkipComment(In);
                break;
            }
        }
        if (name == "!--")
            continue;
        // A '<' right after a name, as in 'a<b', was only peeked, so the next pass finds it at
        // once; '<>' and '< ' give an empty name and are skipped.
        if (c == '<' || name.empty())
            continue; // not a tag: a lone "<" in text
        bool emptyElement = false;
        // '<br/>' reads as name 'br/' and becomes 'br' marked empty; the size check keeps a name
        // that is just '/'.
        if (name.size() > 1 && name.back() == '/') {
            name.pop_back();
            emptyElement = true;
        }

        std::string attributes;
        while ((c = In.Get()) != -1 && c != '>')
            attributes += static_cast<char>(c);
        if (c == -1)
            return HighestIndex; // unfinished tag at the end of the input

        // Matched only after the whole tag is consumed, so a tag not in the list is skipped
        // entirely and the search goes on.
        const int index = FindTag(name, Tags, HighestIndex);
        if (index < 0)
            continue;

        // Example: ' a="1" /' loses its trailing blank and '/', which marks the element empty, and
        // is then trimmed to 'a="1"'.
        std::string_view attr(attributes);
        while (!attr.empty() && IsBlank(static_cast<unsigned char>(attr.back())))
            attr.remove_suffix(1);
        if (!attr.empty() && attr.back() == '/') {
            attr.remove_suffix(1);
            emptyElement = true;
        }
        while (!attr.empty() && IsBlank(static_cast<unsigned char>(attr.front())))
            attr.remove_prefix(1);
        while (!attr.empty() && IsBlank(static_cast<unsigned char>(attr.back())))
            attr.remove_suffix(1);
        Attributes = Cp1252ToUtf8(attr);

        if (!emptyElement) {
            std::string content;
            // Content is peeked up to '<', so the following tag's '<' stays unread for the next
            // call or a line read.
            while ((c = In.Peek()) != -1 && c != '<')
                content += static_cast<char>(In.Get());
            Content = Cp1252ToUtf8(content);
        }
        return index;
    }
}

} // namespace

int ReadNextTagInTextFile(TTextFile& File, TTagNameList Tags, int HighestIndex,
                          std::string& Attributes, std::string& Content) {
    TTextFileBytes in(File);
    return ReadNextTag(in, Tags, HighestIndex, Attributes, Content);
}

int ReadNextTagInStream(TStream& Stream, TTagNameList Tags, int HighestIndex,
                        std::string& Attributes, std::string& Content) {
    // The source's destructor runs after ReadNextTag returns and seeks the stream back to just
    // after the consumed content.
    TStreamBytes in(Stream);
    return ReadNextTag(in, Tags, HighestIndex, Attributes, Content);
}

void WriteLnStream(TStream& Stream, std::string_view Text) {
    // Converted to Windows-1252 and joined with CR LF so the whole line goes out in one
    // WriteBuffer call.
    std::string bytes = Utf8ToCp1252(Text);
    bytes += "\r\n";
    Stream.WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
}

} // namespace orv
