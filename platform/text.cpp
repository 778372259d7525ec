// Text on the canvas: measuring and drawing a line of text in the canvas's font, with the opaque
// cell, underline and strike-out, and rotation by the font's orientation.
//
// Geometry: the text frame has its origin at the top-left of the unrotated cell, x along the
// baseline and y downwards; the baseline is at y = Ascent. A rotation by phi (counter-clockwise on
// the screen) maps a frame point (u, v) to the screen point (X + u cos phi + v sin phi,
// Y - u sin phi + v cos phi).
#include "platform/fontengine.h"
#include "platform/graphics_internal.h"

#include <cmath>
#include <numbers>

namespace orv {

namespace {

struct TTextLayout {
    TFontFace* Face = nullptr;
    TFontMetrics Metrics;
    std::vector<uint32_t> CodePoints;
    int64_t Advance = 0; // 1/64 pixel, unrotated
};

// Selects the font and measures the text; the caller holds the engine's lock.
TTextLayout Layout(const TFont& Font, const std::string& Text) {
    TFontEngine& engine = TFontEngine::Instance();
    TTextLayout layout;
    layout.Face = &engine.Select(Font);
    layout.Metrics = engine.Metrics(*layout.Face);
    layout.CodePoints = DecodeUTF8(Text);
    for (uint32_t cp : layout.CodePoints)
        layout.Advance += engine.Glyph(*layout.Face, cp).AdvanceX;
    return layout;
}

int32_t Pixels64(int64_t Value) {
    return static_cast<int32_t>((Value + 32) >> 6);
}

// Fills the frame rectangle [U0, U1) x [V0, V1) (pixels of the text frame) on the screen.
void FillFrameRect(TRaster& Raster, int32_t X, int32_t Y, double Cos, double Sin, int32_t U0,
                   int32_t V0, int32_t U1, int32_t V1, const TPixelOp& Op) {
    if (U0 >= U1 || V0 >= V1)
        return;
    if (Sin == 0 && Cos == 1) {
        for (int64_t y = std::max<int64_t>(static_cast<int64_t>(Y) + V0, 0);
             y < std::min<int64_t>(static_cast<int64_t>(Y) + V1, Raster.Height()); ++y)
            Raster.HSpan(static_cast<int32_t>(y), static_cast<int64_t>(X) + U0,
                         static_cast<int64_t>(X) + U1, Op);
        return;
    }
    auto corner = [&](double u, double v) {
        return Point(static_cast<int32_t>(std::lround(X + u * Cos + v * Sin)),
                     static_cast<int32_t>(std::lround(Y - u * Sin + v * Cos)));
    };
    const std::vector<TPoint> points = {corner(U0, V0), corner(U1, V0), corner(U1, V1),
                                        corner(U0, V1)};
    ForEachPolygonSpan(points, Raster.Height(),
                       [&](int32_t y, int64_t x0, int64_t x1) { Raster.HSpan(y, x0, x1, Op); });
}

void DrawGlyph(TRaster& Raster, const TGlyphImage& Glyph, int64_t PenX, int64_t PenY,
               uint32_t Color) {
    const int64_t left = PenX + Glyph.Left, top = PenY - Glyph.Top;
    for (int32_t row = 0; row < Glyph.Rows; ++row) {
        const int64_t y = top + row;
        if (y < 0 || y >= Raster.Height())
            continue;
        const uint8_t* coverage = Glyph.Coverage.data() + static_cast<size_t>(row) * Glyph.Width;
        for (int32_t col = 0; col < Glyph.Width; ++col) {
            const int64_t x = left + col;
            if (coverage[col] != 0 && x >= 0 && x < Raster.Width())
                Raster.Blend(static_cast<int32_t>(x), static_cast<int32_t>(y), Color,
                             coverage[col]);
        }
    }
}

} // namespace

TPoint TCanvas::TextExtent(const std::string& Text) {
    TFontEngine& engine = TFontEngine::Instance();
    std::lock_guard<std::mutex> guard(engine.Lock());
    const TTextLayout layout = Layout(FFont, Text);
    return Point(Pixels64(layout.Advance), layout.Metrics.Ascent + layout.Metrics.Descent);
}

int32_t TCanvas::TextWidth(const std::string& Text) {
    return TextExtent(Text).X;
}

int32_t TCanvas::TextHeight(const std::string& Text) {
    return TextExtent(Text).Y;
}

void TCanvas::TextOut(int32_t X, int32_t Y, const std::string& Text) {
    TFontEngine& engine = TFontEngine::Instance();
    std::lock_guard<std::mutex> guard(engine.Lock());
    const TTextLayout layout = Layout(FFont, Text);
    const TFontMetrics& m = layout.Metrics;
    const int32_t width = Pixels64(layout.Advance), height = m.Ascent + m.Descent;
    const double angle = FFont.Orientation() / 10.0 * std::numbers::pi / 180.0;
    const bool rotated = FFont.Orientation() % 3600 != 0;
    const double c = rotated ? std::cos(angle) : 1.0, s = rotated ? std::sin(angle) : 0.0;
    TRaster raster(FBitmap);
    const uint32_t color = ColorToPixel(FFont.Color());

    if (FBrush.Style() == bsSolid)
        FillFrameRect(raster, X, Y, c, s, 0, 0, width, height,
                      TPixelOp::Make(pmCopy, ColorToPixel(FBrush.Color())));

    if (!rotated) {
        int64_t penX = X;
        const int64_t penY = static_cast<int64_t>(Y) + m.Ascent;
        for (uint32_t cp : layout.CodePoints) {
            const TGlyphImage& glyph = engine.Glyph(*layout.Face, cp);
            DrawGlyph(raster, glyph, penX, penY, color);
            penX += Pixels64(glyph.AdvanceX);
        }
    } else {
        // The pen runs along the rotated baseline in 1/64 pixel.
        int64_t penX = std::llround((X + m.Ascent * s) * 64);
        int64_t penY = std::llround((Y + m.Ascent * c) * 64);
        TGlyphImage glyph;
        for (uint32_t cp : layout.CodePoints) {
            const int64_t wholeX = penX >> 6, wholeY = penY >> 6;
            engine.RotatedGlyph(*layout.Face, cp, angle, static_cast<int32_t>(penX - wholeX * 64),
                                static_cast<int32_t>(penY - wholeY * 64), glyph);
            DrawGlyph(raster, glyph, wholeX, wholeY, color);
            penX += glyph.AdvanceX;
            penY += glyph.AdvanceY;
        }
    }

    const TPixelOp lineOp = TPixelOp::Make(pmCopy, color);
    if (FFont.Style() & fsUnderline) {
        const int32_t v = m.Ascent + m.UnderlinePosition;
        FillFrameRect(raster, X, Y, c, s, 0, v, width, v + m.LineThickness, lineOp);
    }
    if (FFont.Style() & fsStrikeOut) {
        const int32_t v = m.Ascent + m.StrikeOutPosition;
        FillFrameRect(raster, X, Y, c, s, 0, v, width, v + m.LineThickness, lineOp);
    }
    FPenPos = Point(static_cast<int32_t>(int64_t(X) + width), Y);
}

} // namespace orv
