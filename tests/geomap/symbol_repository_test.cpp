// The symbol repository: counts and out-of-range access, backup and restore, assignment, the
// symbol file's text and round trip, the section search, growth while reading, damaged files.
#include "geomap/Orv_geomap.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using namespace orv;

namespace {

// Starting from the default record means every field not set here keeps its default value, and the
// round-trip checks below rely on those values.
TSymbol NamedSymbol(const std::string& Name, TLandMarkElement Kind, int32_t Category) {
    TSymbol s = DefaultSymbolRecord();
    s.Name = Name;
    s.Properties.Kind = Kind;
    s.Category = Category;
    return s;
}

// Binary mode writes the "\n" line ends unchanged; the temporary stream is flushed and closed when
// the statement ends.
void WriteText(const std::string& FileName, const std::string& Text) {
    std::ofstream(FileName, std::ios::binary) << Text;
}

// Binary mode keeps the "\r\n" line ends that StoreOnFile writes, so the text comparison sees them
// as written.
std::string ReadText(const std::string& FileName) {
    std::ifstream in(FileName, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

TEST(SymbolRepository, CountsBackupAndClear) {
    // A new repository is empty, and reading index 1 of an empty list returns the default record
    // instead of failing.
    TSymbolRepository repo(nullptr);
    EXPECT_EQ(repo.NumEntries(), 0);
    EXPECT_EQ(repo.Symbols(1), DefaultSymbolRecord());
    const TSymbol def = DefaultSymbolRecord();
    EXPECT_EQ(def.Properties.Kind, lmCross);
    EXPECT_EQ(def.Properties.BGColor, 0x0000FFu);
    EXPECT_EQ(def.Properties.Direction, 90);
    EXPECT_EQ(def.Properties.Length, 40);

    // Raising the count adds all-zero records, not default ones; index 4 is past count 3, so it is
    // ignored on write and reads back as the default.
    repo.SetNumEntries(3);
    EXPECT_EQ(repo.Symbols(2), TSymbol{}); // all zero: kind lmPlus
    repo.SetSymbols(2, NamedSymbol("Tower", lmCircle, 3));
    repo.SetSymbols(4, NamedSymbol("Lost", lmCircle, 3)); // out of range: ignored
    repo.SetNumEntries(-1);                               // ignored
    EXPECT_EQ(repo.NumEntries(), 3);
    EXPECT_EQ(repo.Symbols(4), DefaultSymbolRecord());

    // After the backup, shrinking to 0 and growing to 2 shows that entries removed by the count
    // are dropped, not kept for later.
    repo.Backup();
    repo.SetNumEntries(0);
    repo.SetNumEntries(2); // entries added by the count start from zero again
    EXPECT_EQ(repo.Symbols(2), TSymbol{});
    repo.Restore();
    EXPECT_EQ(repo.NumEntries(), 3);
    EXPECT_EQ(repo.Symbols(2).Name.str(), "Tower");

    // Clear resets every entry to the default record but leaves the count at 3 and leaves the
    // backup alone.
    repo.Clear();
    EXPECT_EQ(repo.NumEntries(), 3);
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(repo.Symbols(i), DefaultSymbolRecord());
    repo.Restore(); // the backup survives Clear
    EXPECT_EQ(repo.Symbols(2).Category, 3);
}

TEST(SymbolRepository, AssignCopiesListAndBackup) {
    // Assign takes over both the current list and the backup of b: a gets b's count of 2, and a's
    // Restore returns b's one backed-up entry. Changing a afterwards does not change b.
    TSymbolRepository a(nullptr), b(nullptr);
    b.SetNumEntries(1);
    b.SetSymbols(1, NamedSymbol("B", lmSpade, 1));
    b.Backup();
    b.SetNumEntries(2);
    a.Assign(b);
    EXPECT_EQ(a.NumEntries(), 2);
    a.SetSymbols(1, NamedSymbol("A", lmSquare, 2));
    EXPECT_EQ(b.Symbols(1).Name.str(), "B");
    a.Restore();
    EXPECT_EQ(a.NumEntries(), 1);
    EXPECT_EQ(a.Symbols(1).Name.str(), "B");

    TSymbolRepository c(nullptr);
    b.AssignTo(c);
    EXPECT_EQ(c.NumEntries(), 2);
    TGeoMap map(nullptr);
    // Assigning from an object that is not a symbol repository throws EConvertError.
    EXPECT_THROW(a.Assign(map), EConvertError);
}

TEST(SymbolRepository, StoresLineByLineAndReadsBack) {
    orvtest::TTempDir dir;
    TSymbolRepository repo(nullptr);
    repo.SetNumEntries(4);
    repo.SetSymbols(1, NamedSymbol("Tower", lmCross, 3));
    // The 45-character name, negative category and non-default colour, transparency and size cover
    // the far ends of the stored fields.
    TSymbol odd = NamedSymbol(std::string(45, 'x'), lmArrowTo, -7);
    odd.Properties.FGColor = 0xABCDEF;
    odd.Properties.Transparent = true;
    odd.Properties.Size = 12;
    repo.SetSymbols(2, odd);
    repo.SetSymbols(3, NamedSymbol("Caf\u00E9", lmPlus, 0));
    repo.SetSymbols(4, NamedSymbol("User", lmUserDef, 0));
    const std::string name = dir.File("symbols.xml");
    // The file has an XML declaration, a comment and a section tag with signature VORODivor and
    // the given id, then one self-closing symbol tag per entry, with colours as 8 hex digits and
    // lines ending in "\r\n".
    repo.StoreOnFile(name, "Palette");
    const std::string text = ReadText(name);
    EXPECT_EQ(text.substr(0, text.find("<symbol element=\"ArrowTo\"")),
              "<?xml version=\"1.0\"?>\r\n\r\n"
              "<!-- TGeoMap Landmark Repository / ORV Component Suite -->\r\n"
              "<lmsymbols sig=\"VORODivor\" vers=\"1.0\" id=\"Palette\">\r\n"
              "<symbol element=\"Cross\" name=\"Tower\" category=\"3\" colorfg=\"00000000\" "
              "colorbg=\"000000FF\" size=\"8\" transp=\"FALSE\" dir=\"90\" leng=\"40\" />\r\n");
    EXPECT_NE(text.find("name=\"Caf\xE9\""), std::string::npos); // Windows-1252 in the file
    EXPECT_EQ(text.substr(text.size() - 14), "</lmsymbols>\r\n");

    TSymbolRepository loaded(nullptr);
    // The stored id is "Palette", so the section id is matched without regard to case.
    ASSERT_TRUE(loaded.LoadFromFile(name, "PALETTE"));
    ASSERT_EQ(loaded.NumEntries(), 4);
    EXPECT_EQ(loaded.Symbols(1), repo.Symbols(1));
    EXPECT_EQ(loaded.Symbols(2), repo.Symbols(2)); // the name was cut to 40 when stored
    EXPECT_EQ(loaded.Symbols(2).Name.Length(), 40);
    EXPECT_EQ(loaded.Symbols(3).Name.str(), "Caf\u00E9");
    EXPECT_EQ(loaded.Symbols(3).Properties.Kind, lmCross); // Plus and User-Defined read as Cross
    EXPECT_EQ(loaded.Symbols(4).Properties.Kind, lmCross);

    // An id that matches no section returns false and leaves the earlier list in place.
    EXPECT_FALSE(loaded.LoadFromFile(name, "other"));
    EXPECT_EQ(loaded.NumEntries(), 4); // untouched

    // A name with the characters that would end the attribute or the tag early is stored with
    // them replaced, so that the symbol and every attribute after its name read back.
    TSymbol quoted = NamedSymbol("Pub \"<Crown>\"", lmSquare, 9);
    quoted.Properties.Size = 5;
    repo.SetSymbols(1, quoted);
    // The stored id "Pal\"ette" is found as "Pal'ette", so quotes in the id are written as
    // apostrophes; in the name, '"' becomes '\'' and '<' and '>' become '(' and ')'.
    repo.StoreOnFile(name, "Pal\"ette");
    ASSERT_TRUE(loaded.LoadFromFile(name, "Pal'ette"));
    TSymbol expected = quoted;
    expected.Name = "Pub '(Crown)'";
    EXPECT_EQ(loaded.Symbols(1), expected);
    // A file that does not exist also returns false.
    EXPECT_FALSE(loaded.LoadFromFile(dir.File("missing.xml"), ""));
}

TEST(SymbolRepository, ReadsSectionsAttributesAndGrows) {
    orvtest::TTempDir dir;
    const std::string name = dir.File("s.xml");
    // The first section has the wrong signature and is skipped. The second matches id "a" despite
    // upper-case tag and attribute names and the spaces in " A ". Its values show "SQUARE" matched
    // without case, "is true" read as true, "$ff" read as hex and a negative size kept.
    std::string text = "<lmsymbols sig=\"x\" id=\"a\">\n<symbol name=\"not read\" />\n"
                       "<LMSYMBOLS SIG=\"VORODivor\" ID=\" A \">\n"
                       "<symbol NAME=\"first\" Element=\"SQUARE\" transp=\"is true\" "
                       "colorfg=\"$ff\" size=\"-3\" />\n"
                       "<symbol />\n</lmsymbols>\n"
                       "<lmsymbols sig=\"VORODivor\" id=\"b\">\n<symbol name=\"later\" />\n"
                       "</lmsymbols>\n";
    WriteText(name, text);
    TSymbolRepository repo(nullptr);
    ASSERT_TRUE(repo.LoadFromFile(name, "a"));
    // Symbols of later sections are appended too: the section end does not stop the reading.
    ASSERT_EQ(repo.NumEntries(), 3);
    const TSymbol first = repo.Symbols(1);
    EXPECT_EQ(first.Name.str(), "first");
    EXPECT_EQ(first.Properties.Kind, lmSquare);
    EXPECT_TRUE(first.Properties.Transparent);
    EXPECT_EQ(first.Properties.FGColor, 0xFFu);
    EXPECT_EQ(first.Properties.Size, -3);
    // Missing attributes read as empty values, not as the default symbol's.
    const TSymbol bare = repo.Symbols(2);
    EXPECT_EQ(bare.Properties.Kind, lmCross);
    EXPECT_EQ(bare.Properties.Size, 0);
    EXPECT_EQ(bare.Properties.Direction, 0);
    EXPECT_EQ(bare.Properties.BGColor, 0u);
    EXPECT_EQ(repo.Symbols(3).Name.str(), "later");
    // Loading another section replaces the list instead of appending to it, so only "later"
    // remains.
    ASSERT_TRUE(repo.LoadFromFile(name, "b"));
    EXPECT_EQ(repo.NumEntries(), 1);

    // Symbol i carries category i - 1, so the checks at 1001 and 2001 show that all 2001 entries
    // are kept in file order.
    text = "<lmsymbols sig=\"VORODivor\" id=\"big\">\n";
    for (int i = 0; i < 2001; ++i)
        text += "<symbol category=\"" + std::to_string(i) + "\"/>\n";
    WriteText(name, text);
    // An empty id is accepted for the section whose id is "big".
    ASSERT_TRUE(repo.LoadFromFile(name, ""));
    EXPECT_EQ(repo.NumEntries(), 2001);
    EXPECT_EQ(repo.Symbols(1001).Category, 1000);
    EXPECT_EQ(repo.Symbols(2001).Category, 2000);
}

TEST(SymbolRepository, DamagedFilesLoadWhatIsThere) {
    orvtest::TTempDir dir;
    const std::string name = dir.File("d.xml");
    std::string garbage;
    // The bytes come from a fixed formula, so every run reads the same damaged input.
    for (int i = 0; i < 4000; ++i)
        garbage += static_cast<char>((i * 7919 + 13) % 256);
    const std::string head = "<lmsymbols sig=\"VORODivor\" id=\"\">\n";
    // An expected value of -1 means no section is found, -2 means only the found flag is checked,
    // and any other value is the exact entry count.
    const std::pair<std::string, int> cases[] = {
        {garbage, -1},                    // no section: false
        {head + garbage, -2},             // whatever the tag reader finds
        {head + "<symbol name=\"cut", 0}, // an unfinished tag ends the input
        {head + "<symbol size=\"99999999999999999999\" dir=\"==\" />", 1},
    };
    for (const auto& [content, expected] : cases) {
        SCOPED_TRACE(expected);
        WriteText(name, content);
        TSymbolRepository repo(nullptr);
        const bool found = repo.LoadFromFile(name, "");
        // The result is true whenever the section header is found, however damaged the rest is.
        EXPECT_EQ(found, expected != -1);
        if (expected >= 0) {
            EXPECT_EQ(repo.NumEntries(), expected);
        }
    }
}
