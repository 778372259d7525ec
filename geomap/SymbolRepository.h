// TSymbolRepository: a numbered list of named landmark symbols for an application's palette, with
// one backup copy, stored in and read from symbol files (XML-like text, one empty-element
// "symbol" tag per symbol inside an "lmsymbols" section).
#pragma once

#include "geomap/Landmark.h"
#include "platform/classes.h"
#include "platform/shortstring.h"
#include "platform/textfile.h"

#include <cstdint>
#include <string>
#include <vector>

namespace orv {

struct TSymbol {
    TSymbolProperties Properties;
    TShortString<40> Name;
    int32_t Category = 0; // free grouping number
    friend bool operator==(const TSymbol&, const TSymbol&) = default;
};

// A cross of size 8, black on red, not transparent, direction 90, length 40, no name, category 0.
TSymbol DefaultSymbolRecord();

class TSymbolRepository : public TComponent {
public:
    // An empty repository (no symbols; room for 1000).
    explicit TSymbolRepository(TComponent* AOwner);
    ~TSymbolRepository() override;
    const char* ClassName() const override { return "TSymbolRepository"; }

    void AssignTo(TPersistent& Dest) const override;
    // From another repository: the symbols, the backup and both counts, as copies.
    void Assign(const TPersistent& Source) override;

    int32_t NumEntries() const { return FNEntries; }
    // Sets the number of symbols; a negative value is ignored. Symbols added this way are all
    // zero (kind lmPlus, size 0, colours 0, no name, category 0).
    void SetNumEntries(int32_t Value);
    // Symbol ix (1..NumEntries); other numbers read as DefaultSymbolRecord and are not written.
    TSymbol Symbols(int32_t ix) const;
    void SetSymbols(int32_t ix, const TSymbol& Value);

    // Backup keeps a copy of the symbols; Restore brings it back; Clear makes every symbol the
    // default symbol and keeps the count.
    void Backup();
    void Restore();
    void Clear();

    // Writes the symbols as the section DataID of a new file; file errors raise EInOutError.
    void StoreOnFile(const std::string& FName, const std::string& DataID);
    // Reads the symbol section DataID (letter case ignored; empty: the first section) and every
    // symbol element after it up to the end of the file or a "</geomap>" tag, replacing the list.
    // False, with the list untouched, when no such section is found.
    bool ReadFromOpenXMLFile(TTextFile& TextFile, const std::string& DataID);
    // As ReadFromOpenXMLFile; false also when the file cannot be opened.
    bool LoadFromFile(const std::string& FName, const std::string& DataID);

private:
    std::vector<TSymbol> FSymbols; // symbol n in element n - 1; may be longer than FNEntries
    std::vector<TSymbol> FSymbolsBak;
    int32_t FNEntries = 0;
    int32_t FNEntriesBak = 0;
};

} // namespace orv
