// Faces by family name (fontconfig) and glyph images (FreeType), with the caches that make drawing
// the same font again cost no lookup: family and style to face, and per face and pixel size the
// unrotated glyph images.
//
// Family names of the desktop world ("MS Sans Serif", "Arial", "Courier New", ...) are asked for
// as given, followed by the generic family they belong to, so that fontconfig picks the installed
// face that serves best. A style the face lacks is synthesised (emboldened or slanted outlines).
#include "platform/fontengine.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H
#include <fontconfig/fontconfig.h>

#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <string_view>
#include <unordered_map>

namespace orv {

// One per family name and bold/italic pair. Face may be shared with other entries that resolve to
// the same file and index, so its FreeType size is whatever Select set last.
struct TFontFace {
    FT_Face Face = nullptr;
    bool SyntheticBold = false;
    bool SyntheticItalic = false;
    // The size last set by Select. Glyph puts it in the cache key, so images of several sizes
    // coexist in Glyphs.
    int32_t PixelSize = 0;
    // Unrotated glyph images per (pixel size << 32 | code point).
    std::unordered_map<uint64_t, TGlyphImage> Glyphs;
};

namespace {

// Generic families of desktop font names (lower case).
struct TFamilyAlias {
    std::string_view Name;
    const char* Generic;
};
// Matched only against lower-cased names; the array size must equal the number of entries.
constexpr std::array<TFamilyAlias, 22> FamilyAliases = {{
    {"ms sans serif", "sans-serif"},
    {"microsoft sans serif", "sans-serif"},
    {"ms shell dlg", "sans-serif"},
    {"ms shell dlg 2", "sans-serif"},
    {"arial", "sans-serif"},
    {"tahoma", "sans-serif"},
    {"verdana", "sans-serif"},
    {"segoe ui", "sans-serif"},
    {"helvetica", "sans-serif"},
    {"system", "sans-serif"},
    {"small fonts", "sans-serif"},
    {"times new roman", "serif"},
    {"ms serif", "serif"},
    {"times", "serif"},
    {"georgia", "serif"},
    {"courier new", "monospace"},
    {"courier", "monospace"},
    {"consolas", "monospace"},
    {"lucida console", "monospace"},
    {"fixedsys", "monospace"},
    {"terminal", "monospace"},
    {"arial narrow", "sans-serif"},
}};

// The match is exact and case-insensitive, and an unknown name falls back to sans-serif. Example:
// "Courier New" becomes "courier new" and yields monospace.
const char* GenericFamily(const std::string& Name) {
    const std::string lower = LowerCase(Name);
    for (const TFamilyAlias& alias : FamilyAliases)
        if (alias.Name == lower)
            return alias.Generic;
    return "sans-serif";
}

} // namespace

struct TFontEngine::TState {
    FT_Library Library = nullptr;
    FcConfig* Config = nullptr;
    // Faces opened from files, shared by every family name that resolves to them.
    std::map<std::pair<std::string, int>, FT_Face> OpenFaces;
    // Resolved fonts per (family name, bold/italic bits).
    std::map<std::pair<std::string, int>, std::unique_ptr<TFontFace>> Resolved;

    // Resolved is cleared first because its TFontFace entries point at faces owned by OpenFaces.
    // The faces are released before the library that created them.
    ~TState() {
        Resolved.clear();
        for (auto& entry : OpenFaces)
            if (entry.second != nullptr)
                FT_Done_Face(entry.second);
        if (Library != nullptr)
            FT_Done_FreeType(Library);
        if (Config != nullptr) {
            FcConfigDestroy(Config);
            FcFini();
        }
    }

    std::unique_ptr<TFontFace> Resolve(const std::string& Name, TFontStyles Style);
};

std::unique_ptr<TFontFace> TFontEngine::TState::Resolve(const std::string& Name,
                                                        TFontStyles Style) {
    // Both libraries start on the first resolve, not when the engine is constructed.
    if (Library == nullptr && FT_Init_FreeType(&Library) != 0)
        throw EInvalidGraphicOperation("Cannot initialise the font renderer");
    if (Config == nullptr)
        Config = FcInitLoadConfigAndFonts();
    FcConfig* config = Config;
    FcPattern* pattern = FcPatternCreate();
    // The requested name is added first and its generic family second, so fontconfig prefers the
    // named face and uses the generic family when that face is absent.
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(Name.c_str()));
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(GenericFamily(Name)));
    FcPatternAddInteger(pattern, FC_WEIGHT, (Style & fsBold) ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, (Style & fsItalic) ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    // Configuration and default substitutions fill in the pattern before matching.
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, pattern, &result);
    FcPatternDestroy(pattern);
    FcChar8* file = nullptr;
    int index = 0;
    std::string path;
    if (match != nullptr && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
        path = reinterpret_cast<const char*>(file);
        FcPatternGetInteger(match, FC_INDEX, 0, &index);
    }
    if (match != nullptr)
        FcPatternDestroy(match);
    if (path.empty())
        throw EInvalidGraphicOperation("No font available for the family \"" + Name + "\"");

    // operator[] inserts a null entry for a new file. If opening fails, the entry is reset to null
    // so a later request tries again; the destructor skips null entries.
    FT_Face& face = OpenFaces[{path, index}];
    if (face == nullptr && FT_New_Face(Library, path.c_str(), index, &face) != 0) {
        face = nullptr;
        throw EInvalidGraphicOperation("Cannot open the font file \"" + path + "\"");
    }
    auto font = std::make_unique<TFontFace>();
    font->Face = face;
    // Bold or italic is synthesised only when it is asked for and the matched face lacks it.
    font->SyntheticBold = (Style & fsBold) && !(face->style_flags & FT_STYLE_FLAG_BOLD);
    font->SyntheticItalic = (Style & fsItalic) && !(face->style_flags & FT_STYLE_FLAG_ITALIC);
    return font;
}

namespace {

// Larger fonts are drawn at this em size.
constexpr int32_t MaxPixelSize = 4096;

// The em size in pixels of a font height (negative: em height; positive: cell height).
int32_t PixelSize(FT_Face Face, int32_t Height) {
    // A negative height is the em size itself, capped at MaxPixelSize.
    if (Height < 0)
        return Height < -MaxPixelSize ? MaxPixelSize : -Height;
    // Height 0 means an 11-pixel em.
    if (Height == 0)
        return 11;
    const int64_t cell = static_cast<int64_t>(Face->ascender) - Face->descender;
    // A face whose ascender and descender give no positive cell takes the height as the em size.
    if (cell <= 0)
        return std::min(Height, MaxPixelSize);
    // The cell height is scaled to an em and rounded to the nearest pixel. Example: Height 16,
    // units_per_EM 2048, ascender 1854, descender -434 give cell 2288, and (32768 + 1144) / 2288 =
    // 14.
    return static_cast<int32_t>(std::clamp<int64_t>(
        (static_cast<int64_t>(Height) * Face->units_per_EM + cell / 2) / cell, 1, MaxPixelSize));
}

void LoadGlyph(TFontFace& Font, uint32_t CodePoint, FT_Int32 Flags) {
    FT_Face face = Font.Face;
    const FT_UInt index = FT_Get_Char_Index(face, CodePoint);
    // If the code point's glyph fails to load, glyph 0 is tried before giving up.
    if (FT_Load_Glyph(face, index, Flags) != 0 && FT_Load_Glyph(face, 0, Flags) != 0)
        throw EInvalidGraphicOperation("Cannot load a glyph of the font \"" +
                                       std::string(face->family_name ? face->family_name : "") +
                                       "\"");
    // Synthesis changes the outline before rendering, so the coverage image already shows the
    // slant or weight.
    if (Font.SyntheticItalic)
        FT_GlyphSlot_Oblique(face->glyph);
    if (Font.SyntheticBold)
        FT_GlyphSlot_Embolden(face->glyph);
    if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0)
        throw EInvalidGraphicOperation("Cannot render a glyph");
}

void CopySlot(FT_GlyphSlot Slot, TGlyphImage& Out) {
    const FT_Bitmap& bitmap = Slot->bitmap;
    Out.Left = Slot->bitmap_left;
    Out.Top = Slot->bitmap_top;
    Out.Width = static_cast<int32_t>(bitmap.width);
    Out.Rows = static_cast<int32_t>(bitmap.rows);
    Out.Coverage.resize(static_cast<size_t>(Out.Width) * static_cast<size_t>(Out.Rows));
    for (int32_t y = 0; y < Out.Rows; ++y) {
        // Rows are copied one at a time because pitch, the bytes per source row, can be larger
        // than the width.
        const unsigned char* src = bitmap.buffer + static_cast<ptrdiff_t>(y) * bitmap.pitch;
        std::copy_n(src, Out.Width, Out.Coverage.data() + static_cast<size_t>(y) * Out.Width);
    }
    // Advances stay in 1/64 pixel.
    Out.AdvanceX = Slot->advance.x;
    Out.AdvanceY = -Slot->advance.y; // FreeType's y axis points up
}

} // namespace

TFontEngine::TFontEngine() : FState(std::make_unique<TState>()) {}

TFontEngine::~TFontEngine() = default;

TFontEngine& TFontEngine::Instance() {
    static TFontEngine engine;
    return engine;
}

TFontFace& TFontEngine::Select(const TFont& Font) {
    // Only the bold and italic bits are part of the key, so the other style bits share one
    // resolved face.
    auto& slot = FState->Resolved[{Font.Name(), Font.Style() & (fsBold | fsItalic)}];
    if (!slot)
        slot = FState->Resolve(Font.Name(), Font.Style());
    TFontFace& face = *slot;
    const int32_t size = PixelSize(face.Face, Font.Height());
    // Both sizes are checked because the FT_Face may be shared: another entry may have set it to a
    // different size since this entry's PixelSize was recorded.
    if (face.Face->size->metrics.y_ppem != size || face.PixelSize != size) {
        FT_Set_Pixel_Sizes(face.Face, 0, static_cast<FT_UInt>(size));
        face.PixelSize = size;
    }
    return face;
}

TFontMetrics TFontEngine::Metrics(TFontFace& Face) {
    FT_Face face = Face.Face;
    const FT_Size_Metrics& m = face->size->metrics;
    TFontMetrics metrics;
    // Size metrics are in 1/64 pixel; adding 63 before the shift rounds up. Example: 950 gives
    // (950 + 63) >> 6 = 15.
    metrics.Ascent = static_cast<int32_t>((m.ascender + 63) >> 6);
    metrics.Descent = static_cast<int32_t>((-m.descender + 63) >> 6);
    // This converts font units to pixels at the current em size.
    const double scale = static_cast<double>(m.y_ppem) / face->units_per_EM;
    metrics.LineThickness =
        std::max(1, static_cast<int32_t>(std::lround(face->underline_thickness * scale)));
    metrics.UnderlinePosition =
        std::max(1, static_cast<int32_t>(std::lround(-face->underline_position * scale)));
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    // Without an OS/2 strikeout position, a quarter of the em is used. Negating the result places
    // the line above the baseline.
    const double strike = os2 != nullptr && os2->yStrikeoutPosition > 0 ? os2->yStrikeoutPosition
                                                                        : face->units_per_EM * 0.25;
    metrics.StrikeOutPosition = -static_cast<int32_t>(std::lround(strike * scale));
    return metrics;
}

const TGlyphImage& TFontEngine::Glyph(TFontFace& Face, uint32_t CodePoint) {
    // The pixel size sits in the high 32 bits and the code point in the low 32 bits.
    const uint64_t key = static_cast<uint64_t>(Face.PixelSize) << 32 | CodePoint;
    auto it = Face.Glyphs.find(key);
    if (it != Face.Glyphs.end())
        return it->second;
    // Once the cache holds more than 4096 images, it is emptied at once rather than trimmed.
    if (Face.Glyphs.size() > 4096)
        Face.Glyphs.clear();
    // Any transform left on the shared face is cleared, so cached images are always unrotated.
    FT_Set_Transform(Face.Face, nullptr, nullptr);
    LoadGlyph(Face, CodePoint, FT_LOAD_DEFAULT);
    // The entry is created only after LoadGlyph has succeeded, so a throw leaves no empty image in
    // the cache.
    TGlyphImage& image = Face.Glyphs[key];
    CopySlot(Face.Face->glyph, image);
    return image;
}

void TFontEngine::RotatedGlyph(TFontFace& Face, uint32_t CodePoint, double Angle, int32_t DeltaX,
                               int32_t DeltaY, TGlyphImage& Out) {
    const double c = std::cos(Angle), s = std::sin(Angle);
    FT_Matrix matrix;
    // This is a 16.16 fixed-point rotation matrix in FreeType's y-up space.
    matrix.xx = static_cast<FT_Fixed>(std::lround(c * 65536));
    matrix.xy = static_cast<FT_Fixed>(std::lround(-s * 65536));
    matrix.yx = static_cast<FT_Fixed>(std::lround(s * 65536));
    matrix.yy = static_cast<FT_Fixed>(std::lround(c * 65536));
    // The y offset is negated because screen y points down and FreeType's points up.
    FT_Vector delta{DeltaX, -DeltaY};
    FT_Set_Transform(Face.Face, &matrix, &delta);
    LoadGlyph(Face, CodePoint, FT_LOAD_NO_HINTING);
    FT_Set_Transform(Face.Face, nullptr, nullptr);
    // The rotated image goes straight into Out and is never cached.
    CopySlot(Face.Face->glyph, Out);
}

std::vector<uint32_t> DecodeUTF8(const std::string& Text) {
    std::vector<uint32_t> out;
    out.reserve(Text.size());
    const auto* p = reinterpret_cast<const unsigned char*>(Text.data());
    const auto* end = p + Text.size();
    while (p < end) {
        const unsigned char c = *p;
        // The lead byte's top bits give the number of continuation bytes: 0xxxxxxx gives 0,
        // 110xxxxx gives 1, 1110xxxx gives 2 and 11110xxx gives 3. Any other byte gives -1.
        // Example: 0xC3 >> 5 is 6, so 1.
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        // A sequence cut short by the end of the text yields U+FFFD and skips only its lead byte.
        if (extra < 0 || end - p <= extra) {
            out.push_back(0xFFFD);
            ++p;
            continue;
        }
        // 0x3F >> extra keeps the lead byte's payload bits: 0x1F, 0x0F or 0x07.
        uint32_t cp = extra == 0 ? c : c & (0x3F >> extra);
        bool valid = true;
        for (int i = 1; i <= extra; ++i) {
            if ((p[i] & 0xC0) != 0x80) {
                valid = false;
                break;
            }
            // Example: C3 A9 gives 0x03, then (0x03 << 6) | 0x29 = 0xE9.
            cp = cp << 6 | (p[i] & 0x3F);
        }
        if (!valid) {
            out.push_back(0xFFFD);
            // Only the lead byte is skipped, so the bytes after it are decoded again as possible
            // lead bytes.
            ++p;
            continue;
        }
        out.push_back(cp);
        p += extra + 1;
    }
    return out;
}

} // namespace orv
