// Rectangle copies between canvases: unscaled copies with a raster operation, and stretch copies in
// the two stretch modes.
//
// Mapping. Destination pixel i of a stretch (0 <= i < dw) stands for the source interval
// [i*sw/dw, (i+1)*sw/dw); its centre falls on source pixel floor((2i+1)*sw / (2dw)). A destination
// pixel whose centre pixel lies outside the source bitmap keeps its value, in both modes.
//   - Colour-on-colour takes that centre pixel.
//   - Halftone averages the source pixels under the interval, weighted by their overlap, where the
//     axis shrinks; where it enlarges (or keeps its size) it interpolates linearly between the two
//     pixels around the centre. Both axes are separable: a vertical pass accumulates weighted rows
//     into 16- or 32-bit lanes per channel, a horizontal pass combines those with the column
//     weights, and the result is rounded once, halves to even.
#include "platform/graphics_internal.h"

#include <algorithm>
#include <cstring>

namespace orv {

namespace {

// ---------------------------------------------------------------------------------------------
// Raster operations of copies
// ---------------------------------------------------------------------------------------------

// The ternary raster operation Code (truth table over brush P, source S, destination D).
uint32_t Rop3(uint8_t Code, uint32_t P, uint32_t S, uint32_t D) {
    uint32_t result = 0;
    for (int i = 0; i < 8; ++i)
        if ((Code >> i) & 1)
            result |= ((i & 4) ? P : ~P) & ((i & 2) ? S : ~S) & ((i & 1) ? D : ~D);
    return result & 0xFFFFFF;
}

// Writes Count source values onto Dest with the copy mode, stored in the destination's format.
struct TRowWriter {
    TCopyMode Mode;
    uint32_t Brush;
    TQuantizer& Quantize;
    bool SourceStoredAlike; // source values are already what the destination stores

    void Write(const uint32_t* Source, uint32_t* Dest, int64_t Count) const {
        if (Mode == cmSrcCopy) {
            if (Quantize.Exact() || SourceStoredAlike)
                std::memcpy(Dest, Source, static_cast<size_t>(Count) * sizeof(uint32_t));
            else
                for (int64_t i = 0; i < Count; ++i)
                    Dest[i] = Quantize(Source[i]);
            return;
        }
        const uint8_t code = static_cast<uint8_t>(Mode >> 16);
        for (int64_t i = 0; i < Count; ++i)
            Dest[i] = Quantize(Rop3(code, Brush, Source[i], Dest[i]));
    }
};

bool StoredAlike(const TBitmap& Source, const TBitmap& Dest) {
    if (Source.PixelFormat() != Dest.PixelFormat())
        return false;
    return Source.Palette() == Dest.Palette();
}

// ---------------------------------------------------------------------------------------------
// Axis mappings
// ---------------------------------------------------------------------------------------------

// The destination pixels of one axis that a copy writes: those inside the destination bitmap whose
// centre pixel lies inside the source bitmap, as the range [First, Last) of offsets in the
// destination rectangle.
struct TAxisRange {
    int64_t First = 0, Last = 0;
};

// Centre source pixel (offset in the source rectangle) of destination offset i.
int64_t CentreOf(int64_t i, int64_t SourceSize, int64_t DestSize) {
    return (2 * i + 1) * SourceSize / (2 * DestSize);
}

TAxisRange VisibleRange(int64_t DestStart, int64_t DestSize, int64_t DestLimit, int64_t SourceStart,
                        int64_t SourceSize, int64_t SourceLimit) {
    TAxisRange r;
    r.First = std::max<int64_t>(0, -DestStart);
    r.Last = std::min<int64_t>(DestSize, DestLimit - DestStart);
    // The centre mapping is monotonic: move the ends inward while their centre is outside.
    auto inside = [&](int64_t i) {
        const int64_t s = SourceStart + CentreOf(i, SourceSize, DestSize);
        return s >= 0 && s < SourceLimit;
    };
    // Binary searches for the first and last offsets whose centre is inside.
    if (r.First < r.Last && !inside(r.First)) {
        int64_t lo = r.First, hi = r.Last; // first inside in (lo, hi]
        while (hi - lo > 1) {
            const int64_t mid = lo + (hi - lo) / 2;
            const int64_t s = SourceStart + CentreOf(mid, SourceSize, DestSize);
            if (s < 0)
                lo = mid;
            else
                hi = mid;
        }
        r.First = hi;
    }
    if (r.First < r.Last && !inside(r.Last - 1)) {
        int64_t lo = r.First - 1, hi = r.Last - 1; // last inside in [lo, hi)
        while (hi - lo > 1) {
            const int64_t mid = lo + (hi - lo) / 2;
            if (inside(mid))
                lo = mid;
            else
                hi = mid;
        }
        r.Last = lo + 1;
    }
    if (r.First >= r.Last || !inside(r.First))
        r.Last = r.First;
    return r;
}

// Halftone weights of one axis: for destination offset i (in a TAxisRange), Count[i] source
// pixels from Start[i] (absolute) with weights summing to Total.
struct TAxisWeights {
    std::vector<int64_t> Start;
    std::vector<int32_t> Count;
    std::vector<int32_t> Offset; // into Weights
    std::vector<uint32_t> Weights;
    int32_t MaxCount = 0;
};

TAxisWeights MakeWeights(const TAxisRange& Range, int64_t SourceStart, int64_t SourceSize,
                         int64_t DestSize, int64_t SourceLimit, uint32_t Total) {
    TAxisWeights w;
    // Source pixels usable: the source rectangle inside the bitmap.
    const int64_t lo = std::max<int64_t>(SourceStart, 0);
    const int64_t hi = std::min<int64_t>(SourceStart + SourceSize, SourceLimit) - 1;
    std::vector<uint64_t> raw;
    for (int64_t i = Range.First; i < Range.Last; ++i) {
        raw.clear();
        int64_t first;
        if (SourceSize > DestSize) {
            // Box: destination i covers [i*sw, (i+1)*sw), source j covers [j*dw, (j+1)*dw).
            const int64_t a = i * SourceSize, b = (i + 1) * SourceSize;
            int64_t j0 = SourceStart + a / DestSize, j1 = SourceStart + (b - 1) / DestSize;
            j0 = std::max(j0, lo);
            j1 = std::min(j1, hi);
            first = j0;
            for (int64_t j = j0; j <= j1; ++j) {
                const int64_t ja = (j - SourceStart) * DestSize, jb = ja + DestSize;
                raw.push_back(static_cast<uint64_t>(std::min(b, jb) - std::max(a, ja)));
            }
        } else {
            // Linear: centre u = ((2i+1)*sw - dw) / (2dw) in source offsets.
            const int64_t num = (2 * i + 1) * SourceSize - DestSize, den = 2 * DestSize;
            const int64_t j0 = detail::FloorDiv(num, den);
            const int64_t frac = num - j0 * den; // 0 <= frac < den
            int64_t a = SourceStart + j0, b = a + 1;
            a = std::clamp(a, lo, hi);
            b = std::clamp(b, lo, hi);
            first = a;
            if (a == b || frac == 0) {
                raw.push_back(1);
            } else {
                raw.push_back(static_cast<uint64_t>(den - frac));
                raw.push_back(static_cast<uint64_t>(frac));
            }
        }
        uint64_t sum = 0;
        for (uint64_t v : raw)
            sum += v;
        // Scale to Total; the rounding remainder goes to the largest weight.
        w.Start.push_back(first);
        w.Count.push_back(static_cast<int32_t>(raw.size()));
        w.Offset.push_back(static_cast<int32_t>(w.Weights.size()));
        uint32_t scaledSum = 0;
        size_t largest = 0;
        for (size_t k = 0; k < raw.size(); ++k) {
            const uint32_t s = static_cast<uint32_t>((raw[k] * Total + sum / 2) / sum);
            w.Weights.push_back(s);
            scaledSum += s;
            if (raw[k] > raw[largest])
                largest = k;
        }
        w.Weights[w.Offset.back() + largest] += Total - scaledSum;
        w.MaxCount = std::max(w.MaxCount, static_cast<int32_t>(raw.size()));
    }
    return w;
}

// Rounds Sum / 2^Shift to the nearest integer, halves to even.
template <class T>
uint32_t RoundShift(T Sum, int Shift) {
    const T q = Sum >> Shift, rem = Sum & ((T(1) << Shift) - 1), half = T(1) << (Shift - 1);
    return static_cast<uint32_t>(q + ((rem > half || (rem == half && (q & 1))) ? 1 : 0));
}

// The halftone pass for one destination row: vertical accumulation into Lanes, then horizontal.
// Acc holds 16-bit lanes with row weights summing to 256, or 32-bit lanes with 65536.
template <class Acc, class Sum>
void HalftoneRow(const TBitmap& Source, const TAxisWeights& Wy, size_t Row, const TAxisWeights& Wx,
                 int64_t ColFirst, int64_t ColCount, int YShift, std::vector<Acc>& Lanes,
                 uint32_t* Out) {
    Acc* acc = Lanes.data();
    const size_t n = static_cast<size_t>(ColCount) * 4;
    const int32_t count = Wy.Count[Row];
    for (int32_t k = 0; k < count; ++k) {
        const Acc weight = static_cast<Acc>(Wy.Weights[static_cast<size_t>(Wy.Offset[Row] + k)]);
        const auto* bytes = reinterpret_cast<const uint8_t*>(
            Source.ScanLine(static_cast<int32_t>(Wy.Start[Row] + k)) + ColFirst);
        if (k == 0)
            for (size_t b = 0; b < n; ++b)
                acc[b] = static_cast<Acc>(weight * bytes[b]);
        else
            for (size_t b = 0; b < n; ++b)
                acc[b] = static_cast<Acc>(acc[b] + weight * bytes[b]);
    }
    const int shift = 16 + YShift;
    for (size_t i = 0; i < Wx.Start.size(); ++i) {
        const Acc* a = acc + (Wx.Start[i] - ColFirst) * 4;
        const uint32_t* weights = Wx.Weights.data() + Wx.Offset[i];
        Sum s0 = 0, s1 = 0, s2 = 0;
        for (int32_t k = 0; k < Wx.Count[i]; ++k, a += 4) {
            const Sum w = weights[k];
            s0 += a[0] * w;
            s1 += a[1] * w;
            s2 += a[2] * w;
        }
        Out[i] = RoundShift(s0, shift) | RoundShift(s1, shift) << 8 | RoundShift(s2, shift) << 16;
    }
}

} // namespace

// ---------------------------------------------------------------------------------------------
// TCanvas copies
// ---------------------------------------------------------------------------------------------

void TCanvas::Draw(int32_t X, int32_t Y, const TBitmap& Source) {
    CopyRect(Rect(X, Y, X + Source.Width(), Y + Source.Height()), Source.Canvas(),
             Rect(0, 0, Source.Width(), Source.Height()));
}

void TCanvas::CopyRect(const TRect& DestRect, const TCanvas& SourceCanvas, const TRect& SourceRect) {
    const int64_t dw = DestRect.Width(), dh = DestRect.Height();
    const int64_t sw = SourceRect.Width(), sh = SourceRect.Height();
    if (dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0)
        return;
    // A copy within one bitmap reads from a snapshot, so overlapping rectangles copy correctly.
    std::unique_ptr<TBitmap> snapshot;
    const TBitmap* source = &SourceCanvas.Bitmap();
    if (source == &FBitmap) {
        snapshot = std::make_unique<TBitmap>();
        snapshot->Assign(FBitmap);
        source = snapshot.get();
    }
    TRaster raster(FBitmap);
    const TRowWriter writer{FCopyMode, ColorToPixel(FBrush.Color()), raster.Quantizer(),
                            StoredAlike(*source, FBitmap)};
    const TAxisRange cols = VisibleRange(DestRect.Left, dw, raster.Width(), SourceRect.Left, sw,
                                         source->Width());
    const TAxisRange rows = VisibleRange(DestRect.Top, dh, raster.Height(), SourceRect.Top, sh,
                                         source->Height());
    const int64_t colCount = cols.Last - cols.First;
    if (colCount <= 0 || rows.First >= rows.Last)
        return;
    auto destRow = [&](int64_t i) {
        return raster.Row(static_cast<int32_t>(DestRect.Top + i)) + DestRect.Left + cols.First;
    };

    if (dw == sw && dh == sh) {
        for (int64_t i = rows.First; i < rows.Last; ++i)
            writer.Write(source->ScanLine(static_cast<int32_t>(SourceRect.Top + i)) +
                             SourceRect.Left + cols.First,
                         destRow(i), colCount);
        return;
    }

    std::vector<uint32_t> line(static_cast<size_t>(colCount));
    if (FStretchMode != HALFTONE) {
        std::vector<int64_t> xs(static_cast<size_t>(colCount));
        for (int64_t i = 0; i < colCount; ++i)
            xs[static_cast<size_t>(i)] = SourceRect.Left + CentreOf(cols.First + i, sw, dw);
        int64_t previousSourceRow = -1;
        for (int64_t i = rows.First; i < rows.Last; ++i) {
            const int64_t sy = SourceRect.Top + CentreOf(i, sh, dh);
            if (sy == previousSourceRow && FCopyMode == cmSrcCopy) {
                std::memcpy(destRow(i), destRow(i - 1), static_cast<size_t>(colCount) * 4);
                continue;
            }
            previousSourceRow = sy;
            const uint32_t* src = source->ScanLine(static_cast<int32_t>(sy));
            for (int64_t k = 0; k < colCount; ++k)
                line[static_cast<size_t>(k)] = src[xs[static_cast<size_t>(k)]];
            writer.Write(line.data(), destRow(i), colCount);
        }
        return;
    }

    // Halftone. Averages are new values, so they are always stored through the quantiser.
    const TRowWriter averageWriter{FCopyMode, writer.Brush, raster.Quantizer(), false};
    // 16-bit lanes keep at least 16 levels per row weight; otherwise 32-bit lanes.
    const TAxisWeights wx = MakeWeights(cols, SourceRect.Left, sw, dw, source->Width(), 65536);
    const bool narrow = sh <= 16 * dh;
    const uint32_t totalY = narrow ? 256 : 65536;
    const TAxisWeights wy = MakeWeights(rows, SourceRect.Top, sh, dh, source->Height(), totalY);
    const int64_t colFirst = wx.Start.front();
    const int64_t colLast = wx.Start.back() + wx.Count.back();
    const int64_t laneCount = (colLast - colFirst) * 4;
    std::vector<uint16_t> lanes16(narrow ? static_cast<size_t>(laneCount) : 0);
    std::vector<uint32_t> lanes32(narrow ? 0 : static_cast<size_t>(laneCount));
    for (int64_t i = rows.First; i < rows.Last; ++i) {
        const size_t row = static_cast<size_t>(i - rows.First);
        if (narrow)
            HalftoneRow<uint16_t, uint32_t>(*source, wy, row, wx, colFirst, colLast - colFirst, 8,
                                            lanes16, line.data());
        else
            HalftoneRow<uint32_t, uint64_t>(*source, wy, row, wx, colFirst, colLast - colFirst, 16,
                                            lanes32, line.data());
        averageWriter.Write(line.data(), destRow(i), colCount);
    }
}

} // namespace orv
