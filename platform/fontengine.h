// The one font-engine class of the graphics: finds faces by family name through fontconfig, renders
// glyphs through FreeType, and caches both. Not installed.
#pragma once

#include "platform/graphics.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace orv {

// A rendered glyph: an 8-bit coverage image whose top-left lies (Left, -Top) from the pen position
// (screen coordinates, y down), and the pen's advance in 1/64 pixel (screen coordinates).
struct TGlyphImage {
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Width = 0;
    int32_t Rows = 0;
    std::vector<uint8_t> Coverage; // Rows x Width
    int64_t AdvanceX = 0;
    int64_t AdvanceY = 0;
};

// Vertical metrics in whole pixels; positions are below the baseline when positive.
struct TFontMetrics {
    int32_t Ascent = 0;
    int32_t Descent = 0;
    int32_t UnderlinePosition = 0;
    int32_t StrikeOutPosition = 0;
    int32_t LineThickness = 1;
};

struct TFontFace;

class TFontEngine {
public:
    static TFontEngine& Instance();
    // Every call below must hold this lock.
    std::mutex& Lock() { return FLock; }

    // The face for the font's name and style at its size; raises EInvalidGraphicOperation when no
    // font at all is available. Repeated requests for one font cost no lookup.
    TFontFace& Select(const TFont& Font);
    TFontMetrics Metrics(TFontFace& Face);
    // The glyph of a code point, unrotated, at whole-pixel positions (cached).
    const TGlyphImage& Glyph(TFontFace& Face, uint32_t CodePoint);
    // The glyph rotated by Angle (radians, counter-clockwise) with its origin DeltaX, DeltaY
    // (1/64 pixel, screen coordinates) right of and below a whole pixel.
    void RotatedGlyph(TFontFace& Face, uint32_t CodePoint, double Angle, int32_t DeltaX,
                      int32_t DeltaY, TGlyphImage& Out);

    ~TFontEngine();
    TFontEngine(const TFontEngine&) = delete;
    TFontEngine& operator=(const TFontEngine&) = delete;

private:
    TFontEngine();
    struct TState; // the libraries' handles, the open faces and the caches
    std::mutex FLock;
    std::unique_ptr<TState> FState;
};

// Decodes UTF-8 into code points; invalid bytes become U+FFFD.
std::vector<uint32_t> DecodeUTF8(const std::string& Text);

} // namespace orv
