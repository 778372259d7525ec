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
                Quantize.Row(Source, Dest, Count);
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

// Sum / 2^Shift rounded to the nearest integer, halves to even, without branches: adding
// half - 1 plus the lowest bit of the truncated quotient tips exact halves only towards even.
template <class T> uint32_t RoundShift(T Sum, int Shift) {
    return static_cast<uint32_t>((Sum + ((T(1) << (Shift - 1)) - 1) + ((Sum >> Shift) & 1)) >>
                                 Shift);
}

// The halftone passes. Acc lanes (one per byte of a source pixel) hold a destination row's
// weighted sum of source rows: 16-bit lanes with row weights summing to 256, or 32-bit lanes with
// 65536. A source row shared by two destination rows is read once: its share of the next row
// goes to a carry buffer.
template <class Acc, class Sum> class THalftone {
public:
    THalftone(const TBitmap& Source, const TAxisWeights& Wy, const TAxisWeights& Wx, int YShift)
        : FSource(Source), FWy(Wy), FWx(Wx), FShift(16 + YShift), FColFirst(Wx.Start.front()),
          FLaneCount(static_cast<size_t>(Wx.Start.back() + Wx.Count.back() - FColFirst) * 4),
          FLanes(FLaneCount), FCarry(FLaneCount) {}

    // Destination row Row (index into the weights) into Out.
    void Row(size_t Row, uint32_t* Out) {
        const int64_t first = FWy.Start[Row];
        const int32_t count = FWy.Count[Row];
        const uint32_t* weights = FWy.Weights.data() + FWy.Offset[Row];
        const bool sharedNext = Row + 1 < FWy.Start.size() &&
                                FWy.Start[Row + 1] == first + count - 1 && FWy.Count[Row + 1] > 1;
        int32_t k = 0;
        if (FCarryRow == first) {
            // The carried share belongs to this row only; a later row starting at the same source
            // row must not take it again.
            std::swap(FLanes, FCarry);
            FCarryRow = -1;
            k = 1;
        }
        for (; k < count; ++k) {
            const uint8_t* bytes = Bytes(first + k);
            Accumulate(FLanes.data(), bytes, static_cast<Acc>(weights[k]), k == 0);
            if (k == count - 1 && sharedNext && count > 1) {
                Accumulate(FCarry.data(), bytes,
                           static_cast<Acc>(FWy.Weights[static_cast<size_t>(FWy.Offset[Row + 1])]),
                           true);
                FCarryRow = first + k;
            }
        }
        Combine(Out);
    }

private:
    const uint8_t* Bytes(int64_t SourceRow) const {
        return reinterpret_cast<const uint8_t*>(FSource.ScanLine(static_cast<int32_t>(SourceRow)) +
                                                FColFirst);
    }

    void Accumulate(Acc* __restrict Lanes, const uint8_t* __restrict Bytes, Acc Weight,
                    bool First) {
        if (First)
            for (size_t b = 0; b < FLaneCount; ++b)
                Lanes[b] = static_cast<Acc>(Weight * Bytes[b]);
        else
            for (size_t b = 0; b < FLaneCount; ++b)
                Lanes[b] = static_cast<Acc>(Lanes[b] + Weight * Bytes[b]);
    }

    void Combine(uint32_t* Out) const {
        for (size_t i = 0; i < FWx.Start.size(); ++i) {
            const Acc* a = FLanes.data() + (FWx.Start[i] - FColFirst) * 4;
            const uint32_t* weights = FWx.Weights.data() + FWx.Offset[i];
            Sum s[3] = {0, 0, 0};
            for (int32_t k = 0; k < FWx.Count[i]; ++k, a += 4)
                for (int c = 0; c < 3; ++c)
                    s[c] += static_cast<Sum>(a[c]) * weights[k];
            Out[i] = RoundShift(s[0], FShift) | RoundShift(s[1], FShift) << 8 |
                     RoundShift(s[2], FShift) << 16;
        }
    }

    const TBitmap& FSource;
    const TAxisWeights& FWy;
    const TAxisWeights& FWx;
    const int FShift;
    const int64_t FColFirst;
    const size_t FLaneCount;
    std::vector<Acc> FLanes, FCarry;
    int64_t FCarryRow = -1; // the source row whose next share FCarry holds
};

} // namespace

// ---------------------------------------------------------------------------------------------
// TCanvas copies
// ---------------------------------------------------------------------------------------------

void TCanvas::Draw(int32_t X, int32_t Y, const TBitmap& Source) {
    CopyRect(Rect(X, Y, X + Source.Width(), Y + Source.Height()), Source.Canvas(),
             Rect(0, 0, Source.Width(), Source.Height()));
}

void TCanvas::CopyRect(const TRect& DestRect, const TCanvas& SourceCanvas,
                       const TRect& SourceRect) {
    const int64_t dw = int64_t(DestRect.Right) - DestRect.Left;
    const int64_t dh = int64_t(DestRect.Bottom) - DestRect.Top;
    const int64_t sw = int64_t(SourceRect.Right) - SourceRect.Left;
    const int64_t sh = int64_t(SourceRect.Bottom) - SourceRect.Top;
    if (dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0)
        return;
    // The mappings multiply a destination by a source extent in 64 bits.
    constexpr int64_t maxExtent = int64_t(1) << 30;
    if (dw > maxExtent || dh > maxExtent || sw > maxExtent || sh > maxExtent)
        throw EInvalidGraphicOperation("Cannot copy between rectangles of " + IntToStr(sw) + " x " +
                                       IntToStr(sh) + " and " + IntToStr(dw) + " x " +
                                       IntToStr(dh) + " pixels (at most " + IntToStr(maxExtent) +
                                       " per side)");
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
    const TAxisRange cols =
        VisibleRange(DestRect.Left, dw, raster.Width(), SourceRect.Left, sw, source->Width());
    const TAxisRange rows =
        VisibleRange(DestRect.Top, dh, raster.Height(), SourceRect.Top, sh, source->Height());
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
    auto run = [&](auto& Pass) {
        for (int64_t i = rows.First; i < rows.Last; ++i) {
            Pass.Row(static_cast<size_t>(i - rows.First), line.data());
            averageWriter.Write(line.data(), destRow(i), colCount);
        }
    };
    if (narrow) {
        THalftone<uint16_t, uint32_t> pass(*source, wy, wx, 8);
        run(pass);
    } else {
        THalftone<uint32_t, uint64_t> pass(*source, wy, wx, 16);
        run(pass);
    }
}

} // namespace orv
