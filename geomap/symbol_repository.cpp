// TSymbolRepository: the symbol list, its backup, and the symbol file.
//
// A symbol file:
//   <?xml version="1.0"?>
//   (empty line)
//   <!-- TGeoMap Landmark Repository / ORV Component Suite -->
//   <lmsymbols sig="VORODivor" vers="1.0" id="DATAID">
//   <symbol element="Cross" name="Tower" category="3" colorfg="00000000" colorbg="000000FF"
//           size="8" transp="FALSE" dir="90" leng="40" />        (one line per symbol)
//   </lmsymbols>
// Reading compares attribute names without regard to case; a missing attribute reads as empty.
#include "geomap/SymbolRepository.h"

#include "geomap/GeoMapText.h"
#include "kits/core/Orv_streams.h"
#include "kits/num/Orv_math1.h"
#include "platform/sysutils.h"

#include <algorithm>

namespace orv {

namespace {

// This is both the starting room of the list and the step by which reading grows it.
constexpr size_t kInitialSymbolRoom = 1000;

TSymbol SymbolFromAttributes(const std::string& Attributes) {
    // Reading starts from the default record, so any field the file does not set keeps its
    // default.
    TSymbol symbol = DefaultSymbolRecord();
    symbol.Properties.Kind = LandMarkKindFromName(AttributeValue(Attributes, "element"));
    symbol.Name = AttributeValue(Attributes, "name");
    symbol.Category = IntegerAttribute(Attributes, "category");
    symbol.Properties.FGColor = ColorAttribute(Attributes, "colorfg");
    symbol.Properties.BGColor = ColorAttribute(Attributes, "colorbg");
    symbol.Properties.Size = IntegerAttribute(Attributes, "size");
    symbol.Properties.Transparent = BooleanAttribute(Attributes, "transp");
    symbol.Properties.Direction = IntegerAttribute(Attributes, "dir");
    symbol.Properties.Length = IntegerAttribute(Attributes, "leng");
    return symbol;
}

std::string SymbolLine(const TSymbol& Symbol) {
    const TSymbolProperties& p = Symbol.Properties;
    // A kind outside the name table is written as Cross, so every line carries a known element
    // name.
    const size_t kind = p.Kind < LMTypeNames.size() ? p.Kind : lmCross;
    return "<symbol element=\"" + std::string(LMTypeNames[kind]) + "\" name=\"" +
           AttributeText(Symbol.Name.str()) + "\" category=\"" + IntToStr(Symbol.Category) +
           "\" colorfg=\"" + Hex(p.FGColor, 8) + "\" colorbg=\"" + Hex(p.BGColor, 8) +
           "\" size=\"" + IntToStr(p.Size) + "\" transp=\"" + BoolToText(p.Transparent, 0) +
           "\" dir=\"" + IntToStr(p.Direction) + "\" leng=\"" + IntToStr(p.Length) + "\" />";
}

} // namespace

TSymbol DefaultSymbolRecord() {
    TSymbol symbol;
    symbol.Properties.Kind = lmCross;
    symbol.Properties.Size = 8;
    symbol.Properties.FGColor = 0x000000;
    symbol.Properties.BGColor = 0x0000FF;
    symbol.Properties.Transparent = false;
    symbol.Properties.Direction = 90;
    symbol.Properties.Length = 40;
    return symbol;
}

// The list starts with room for 1000 symbols.
TSymbolRepository::TSymbolRepository(TComponent* AOwner)
    : TComponent(AOwner), FSymbols(kInitialSymbolRoom) {}

TSymbolRepository::~TSymbolRepository() = default;

void TSymbolRepository::AssignTo(TPersistent& Dest) const {
    // When Dest is a repository, the copy is done by its Assign; any other target goes to the base
    // class.
    if (auto* repository = dynamic_cast<TSymbolRepository*>(&Dest)) {
        repository->Assign(*this);
        return;
    }
    TComponent::AssignTo(Dest);
}

void TSymbolRepository::Assign(const TPersistent& Source) {
    const auto* source = dynamic_cast<const TSymbolRepository*>(&Source);
    if (source == nullptr) {
        TComponent::Assign(Source);
        return;
    }
    // Copying onto itself returns at once.
    if (source == this)
        return;
    // Both the list and its backup are copied, with their counts.
    FNEntries = source->FNEntries;
    FNEntriesBak = source->FNEntriesBak;
    FSymbols = source->FSymbols;
    FSymbolsBak = source->FSymbolsBak;
}

void TSymbolRepository::SetNumEntries(int32_t Value) {
    if (Value < 0)
        return;
    FSymbols.resize(static_cast<size_t>(Value));
    // Storage beyond the old count may hold symbols of an earlier, longer list; new entries
    // start from zero all the same.
    for (size_t i = static_cast<size_t>(std::min(FNEntries, Value)); i < FSymbols.size(); ++i)
        FSymbols[i] = TSymbol{};
    FNEntries = Value;
}

TSymbol TSymbolRepository::Symbols(int32_t ix) const {
    // Indices are 1-based; any index outside 1..FNEntries returns the default record.
    if (ix < 1 || ix > FNEntries)
        return DefaultSymbolRecord();
    return FSymbols[static_cast<size_t>(ix - 1)];
}

void TSymbolRepository::SetSymbols(int32_t ix, const TSymbol& Value) {
    // An index outside 1..FNEntries is ignored.
    if (ix >= 1 && ix <= FNEntries)
        FSymbols[static_cast<size_t>(ix - 1)] = Value;
}

void TSymbolRepository::Backup() {
    FNEntriesBak = FNEntries;
    // Only the first FNEntries symbols are kept, so after Restore the list holds exactly that many
    // entries.
    FSymbolsBak.assign(FSymbols.begin(), FSymbols.begin() + FNEntries);
}

void TSymbolRepository::Restore() {
    FNEntries = FNEntriesBak;
    FSymbols = FSymbolsBak;
}

void TSymbolRepository::Clear() {
    // Sets the first FNEntries symbols to the default record; the count stays the same.
    std::fill_n(FSymbols.begin(), FNEntries, DefaultSymbolRecord());
}

void TSymbolRepository::StoreOnFile(const std::string& FName, const std::string& DataID) {
    TTextFile file(FName);
    file.Rewrite();
    file.WriteLn("<?xml version=\"1.0\"?>");
    file.WriteLn("");
    file.WriteLn("<!-- TGeoMap Landmark Repository / ORV Component Suite -->");
    file.WriteLn("<lmsymbols sig=\"VORODivor\" vers=\"1.0\" id=\"" + AttributeText(DataID) + "\">");
    // Only the first FNEntries entries are written, one line each.
    for (int32_t i = 0; i < FNEntries; ++i)
        file.WriteLn(SymbolLine(FSymbols[static_cast<size_t>(i)]));
    file.WriteLn("</lmsymbols>");
    file.Close();
}

bool TSymbolRepository::ReadFromOpenXMLFile(TTextFile& TextFile, const std::string& DataID) {
    if (!SkipToSection(TextFile, "<lmsymbols", DataID))
        return false;
    // The list is reset only after the section is found, so a file without a matching section
    // leaves the current symbols in place.
    FNEntries = 0;
    FSymbols.assign(kInitialSymbolRoom, TSymbol{});
    std::string attributes, content;
    for (;;) {
        const int tag =
            ReadNextTagInTextFile(TextFile, XMLTagNames, tagInvalid, attributes, content);
        if (tag == tagGeoMapEnd || tag == tagInvalid)
            break;
        // Tags other than symbol are skipped.
        if (tag != tagSymbol)
            continue;
        const int32_t count = FNEntries + 1;
        // The list grows by a thousand entries at a time.
        if (count > 1000 && count % 1000 == 1)
            FSymbols.resize(static_cast<size_t>(count) + 1000);
        FSymbols[static_cast<size_t>(count - 1)] = SymbolFromAttributes(attributes);
        FNEntries = count;
    }
    return true;
}

// Returns false when the file cannot be opened or has no matching section.
bool TSymbolRepository::LoadFromFile(const std::string& FName, const std::string& DataID) {
    TTextFile file(FName);
    if (!TryOpenForReading(file))
        return false;
    const bool found = ReadFromOpenXMLFile(file, DataID);
    file.Close();
    return found;
}

} // namespace orv
