// TTextFile: line ends, code page and errors.
#include "platform/textfile.h"

#include "platform/sysutils.h"

#include "TempDir.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

using namespace orv;

namespace {
// The file is read in binary mode, so line ends and single bytes are compared exactly as written.
std::string ReadBytes(const std::string& Name) {
    std::ifstream in(Name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}
} // namespace

// Multi-byte input is stored as single bytes, as the expected output shows, and each WriteLn ends
// with CR LF. Append keeps the existing content and adds after it.
TEST(TextFile, WritesCrLfAndCp1252) {
    orvtest::TTempDir dir;
    TTextFile f(dir.File("out.txt"));
    f.Rewrite();
    f.WriteLn("Z\xC3\xBCrich 47\xC2\xB0");
    f.Write("a");
    f.WriteLn();
    f.Close();
    EXPECT_EQ(ReadBytes(dir.File("out.txt")), "Z\xFCrich 47\xB0\r\na\r\n");
    f.Append();
    f.WriteLn("b");
    f.Close();
    EXPECT_EQ(ReadBytes(dir.File("out.txt")), "Z\xFCrich 47\xB0\r\na\r\nb\r\n");
}

// Both CR LF and lone LF end a line, and an empty line is kept. A last line without an end is
// still returned, and its single bytes come back as the multi-byte form. A ReadLn past the end
// returns empty text.
TEST(TextFile, ReadsCrLfAndLfLines) {
    orvtest::TTempDir dir;
    std::ofstream(dir.File("in.txt"), std::ios::binary) << "one\r\ntwo\n\nZ\xFC" "rich\r\nlast";
    TTextFile f(dir.File("in.txt"));
    f.Reset();
    std::vector<std::string> lines;
    while (!f.Eof())
        lines.push_back(f.ReadLn());
    EXPECT_EQ(lines, (std::vector<std::string>{"one", "two", "", "Z\xC3\xBCrich", "last"}));
    EXPECT_EQ(f.ReadLn(), "");
    f.Close();
}

// PeekByte does not consume. ReadByte and ReadLn share one position, so a ReadLn after a byte
// returns the rest of that line. ReadByte gives -1 at the end.
TEST(TextFile, ByteReadsShareTheLineBuffer) {
    orvtest::TTempDir dir;
    std::ofstream(dir.File("in.txt"), std::ios::binary) << "ab\ncd\n";
    TTextFile f(dir.File("in.txt"));
    f.Reset();
    EXPECT_EQ(f.PeekByte(), 'a');
    EXPECT_EQ(f.ReadByte(), 'a');
    EXPECT_EQ(f.ReadLn(), "b");
    EXPECT_EQ(f.ReadByte(), 'c');
    EXPECT_EQ(f.ReadLn(), "d");
    EXPECT_TRUE(f.Eof());
    EXPECT_EQ(f.ReadByte(), -1);
}

// Every one of the 20000 lines must come back whole and in order wherever the reader refills its
// input.
TEST(TextFile, LongInputCrossesBufferBoundaries) {
    orvtest::TTempDir dir;
    {
        std::ofstream out(dir.File("big.txt"), std::ios::binary);
        for (int i = 0; i < 20000; ++i)
            out << "line " << i << "\r\n";
    }
    TTextFile f(dir.File("big.txt"));
    f.Reset();
    int n = 0;
    while (!f.Eof()) {
        ASSERT_EQ(f.ReadLn(), "line " + std::to_string(n));
        ++n;
    }
    EXPECT_EQ(n, 20000);
}

// A failed Reset names the file. ReadLn raises on a file that was never opened and on one opened
// by Rewrite. Rewrite into a folder that does not exist raises.
TEST(TextFile, ErrorsNameTheFile) {
    orvtest::TTempDir dir;
    TTextFile f(dir.File("missing.txt"));
    try {
        f.Reset();
        FAIL();
    } catch (const EInOutError& e) {
        EXPECT_NE(e.Message().find("missing.txt"), std::string::npos);
    }
    TTextFile closed(dir.File("x.txt"));
    EXPECT_THROW(closed.ReadLn(), EInOutError);
    closed.Rewrite();
    EXPECT_THROW(closed.ReadLn(), EInOutError); // open for output only
    TTextFile folder(dir.Path().string() + "/no/such/dir/x.txt");
    EXPECT_THROW(folder.Rewrite(), EInOutError);
}
