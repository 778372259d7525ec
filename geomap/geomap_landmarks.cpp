// TGeoMap: the landmark collection.
//   adding       the five AddLandMark forms, the growth of the store
//   finding      FindLandMark
//   removing     single removals (the last landmark fills the gap), area removals (all candidates
//                asked first, then compacted from both ends), emptying
//   properties   single landmarks, class visibility, the highlight, the sampling threshold
#include "geomap/Orv_geomap.h"
#include "kits/core/Orv_dstruct.h"

#include <new>

namespace orv {

namespace {

// Growth step of the landmark store. Both vectors always grow to a multiple of this.
constexpr int32_t kLandMarkBlock = 1000;
// FindLandMark counts a landmark only when its squared distance lies below this bound.
constexpr double kFarthestSquared = 1e10;

// Any flag outside -1..255 becomes -1, which ClassMatches treats as every class. For example, 300
// matches all landmarks.
int32_t NormalisedClassFilter(int32_t ClassFlag) {
    return ClassFlag < -1 || ClassFlag > 255 ? -1 : ClassFlag;
}

bool ClassMatches(const TLandMark& LandMark, int32_t Filter) {
    return Filter == -1 || LandMark.ClassFlag == Filter;
}

// Plain squared difference in degrees, with no correction for longitude convergence. Only
// comparisons use it.
double SquaredDistance(const TLandMark& LandMark, double Lat, double Long) {
    const double dLat = LandMark.Latitude - Lat;
    const double dLong = LandMark.Longitude - Long;
    return dLat * dLat + dLong * dLong;
}

} // namespace

// ---- Adding ----

void TGeoMap::StoreNewLandMark(const TLandMark& LandMark) {
    // The store grows only when a landmark lands in a new block. With 1000 stored, n = 1001 gives
    // (1000 / 1000) * 1000 + 1000 = 2000 entries. The count rises only after the record is in
    // place.
    const int32_t n = FNumLandMarks + 1;
    if (n > kLandMarkBlock && n % kLandMarkBlock == 1) {
        try {
            ResizeLandMarkStore(
                static_cast<size_t>((n - 1) / kLandMarkBlock * kLandMarkBlock + kLandMarkBlock));
        } catch (const std::bad_alloc&) {
            // Allocation failures leave FNumLandMarks and the stored landmarks unchanged.
            RaiseError("insufficient memory");
        } catch (const std::length_error&) {
            RaiseError("insufficient memory");
        }
    }
    PutLandMark(static_cast<size_t>(n - 1), LandMark);
    FNumLandMarks = n;
}

void TGeoMap::ResizeLandMarkStore(size_t Size) {
    // The spots first: should the records fail to grow, the spots are merely larger.
    FSpots.resize(Size);
    FLandMarks.resize(Size);
}

// Index is 0-based. The spot copy of position and class must always match its record, because
// drawing filters on spots alone.
void TGeoMap::PutLandMark(size_t Index, const TLandMark& LandMark) {
    FLandMarks[Index] = LandMark;
    FSpots[Index] = {LandMark.Latitude, LandMark.Longitude, LandMark.ClassFlag};
}

void TGeoMap::MoveLandMark(size_t To, size_t From) {
    FLandMarks[To] = FLandMarks[From];
    FSpots[To] = FSpots[From];
}

void TGeoMap::AddLandMarkIfAllowed(const TLandMark& LandMark) {
    bool allowed = true;
    if (OnLandMarkAction)
        OnLandMarkAction(this, allowed, lmaAdd, LandMark);
    if (!allowed)
        return;
    StoreNewLandMark(LandMark);
    DoRepaint();
}

void TGeoMap::AddLandMark(double Lat, double Long, double Altitude) {
    // Starting from FDefaultLM, every field not given here keeps its default, for this and every
    // other overload.
    TLandMark lm = FDefaultLM;
    lm.Latitude = Lat;
    lm.Longitude = Long;
    lm.Altitude = Altitude;
    AddLandMarkIfAllowed(lm);
}

void TGeoMap::AddLandMark(double Lat, double Long, double Altitude, const std::string& Identifier,
                          TDateTime Time) {
    // The caption text, size and colour come from the default landmark.
    AddLandMark(Lat, Long, Altitude, Identifier, Time, FDefaultLM.Caption.Text.str(),
                FDefaultLM.Caption.Size, FDefaultLM.Caption.FGColor);
}

void TGeoMap::AddLandMark(double Lat, double Long, double Altitude, const std::string& CaptionText,
                          int32_t CaptionSize, TColor CaptionColor) {
    // The identifier and time come from the default landmark.
    AddLandMark(Lat, Long, Altitude, FDefaultLM.Identifier.str(), FDefaultLM.Time, CaptionText,
                CaptionSize, CaptionColor);
}

void TGeoMap::AddLandMark(double Lat, double Long, double Altitude, const std::string& Identifier,
                          TDateTime Time, const std::string& CaptionText, int32_t CaptionSize,
                          TColor CaptionColor) {
    TLandMark lm = FDefaultLM;
    lm.Latitude = Lat;
    lm.Longitude = Long;
    lm.Altitude = Altitude;
    lm.Identifier = Identifier;
    lm.Time = Time;
    lm.Caption.Text = CaptionText;
    lm.Caption.Size = CaptionSize;
    lm.Caption.FGColor = CaptionColor;
    AddLandMarkIfAllowed(lm);
}

void TGeoMap::AddLandMark(double Lat, double Long, double Altitude, TLandMarkElement Element,
                          uint8_t ClassFlag, const std::string& Identifier, TDateTime Time,
                          int32_t Tag, TColor ColorFG, TColor ColorBG, int32_t Size,
                          bool Transparent, int32_t Direction, int32_t Length) {
    TLandMark lm = FDefaultLM;
    lm.Latitude = Lat;
    lm.Longitude = Long;
    lm.Altitude = Altitude;
    // ClassFlag is uint8_t, so it always indexes one of the 256 class visibility entries. The
    // caption stays the default one.
    lm.ClassFlag = ClassFlag;
    lm.Tag = Tag;
    lm.SymbolProps = {Element, Size, ColorFG, ColorBG, Transparent, Direction, Length};
    lm.Identifier = Identifier;
    lm.Time = Time;
    AddLandMarkIfAllowed(lm);
}

// ---- Finding ----

int32_t TGeoMap::FindLandMark(double Lat, double Long, int32_t ClassFlag) const {
    const int32_t filter = NormalisedClassFilter(ClassFlag);
    // Result is 1-based, and 0 means no match. The strict comparison keeps the earliest of equally
    // near landmarks and ignores any at squared distance 1e10 or more.
    int32_t best = 0;
    double bestSquared = kFarthestSquared;
    for (int32_t n = 1; n <= FNumLandMarks; ++n) {
        const TLandMark& lm = FLandMarks[static_cast<size_t>(n - 1)];
        if (!ClassMatches(lm, filter))
            continue;
        const double squared = SquaredDistance(lm, Lat, Long);
        if (squared < bestSquared) {
            bestSquared = squared;
            best = n;
        }
    }
    return best;
}

// ---- Removing ----

bool TGeoMap::RemovalAllowed(const TLandMark& LandMark) {
    bool allowed = true;
    // Each removal asks the handler once per landmark. The landmark counts as removable unless the
    // handler vetoes.
    if (OnLandMarkAction)
        OnLandMarkAction(this, allowed, lmaRemove, LandMark);
    return allowed;
}

void TGeoMap::RemoveSingle(int32_t k) {
    // An OnLandMarkAction handler that removed landmarks itself may have left k behind.
    if (k < 1 || k > FNumLandMarks)
        return;
    // The last landmark moves into the gap, so order is not kept. With 5 landmarks, removing 2
    // puts landmark 5 at place 2.
    if (k < FNumLandMarks)
        MoveLandMark(static_cast<size_t>(k - 1), static_cast<size_t>(FNumLandMarks - 1));
    --FNumLandMarks;
}

template <typename F> int32_t TGeoMap::RemoveMatching(F&& Candidate) {
    // The bits are indexed from 1 like the landmarks. Every candidate is asked before anything
    // moves, so the handler always sees the untouched collection.
    TBitFld marked;
    marked.SetSize(FNumLandMarks);
    for (int32_t n = 1; n <= FNumLandMarks; ++n) {
        const TLandMark& lm = FLandMarks[static_cast<size_t>(n - 1)];
        if (Candidate(lm) && RemovalAllowed(lm))
            marked.SetBit(n, true);
    }
    const int32_t count = marked.CountSet();
    // When everything is marked, there is nothing left to compact.
    if (count == FNumLandMarks) {
        FNumLandMarks = 0;
    } else if (count > 0) {
        // Fill each marked place from the highest unmarked landmark until the two ends meet.
        int32_t k = 1;
        int32_t last = FNumLandMarks;
        // Trace with 6 landmarks, 2 and 5 marked: 6 moves to place 2. The scan then reaches 5,
        // last drops past 6 and 5 to 4, and since 4 < 5 it stops with 4 landmarks: 1, 6, 3, 4.
        while (k <= FNumLandMarks) {
            if (!marked.GetBit(k)) {
                ++k;
                continue;
            }
            while (last > 0 && marked.GetBit(last))
                --last;
            if (last < k)
                break;
            MoveLandMark(static_cast<size_t>(k - 1), static_cast<size_t>(last - 1));
            marked.SetBit(last, true);
            marked.SetBit(k, false);
        }
        FNumLandMarks = last;
    }
    // Counts the removed landmarks, never indices.
    return count;
}

void TGeoMap::ResetLandMarkStore() {
    try {
        // Swapping in fresh vectors gives back the memory of a grown store. Each vector is
        // replaced only once its new one exists.
        std::vector<TLandMarkSpot>(static_cast<size_t>(kLandMarkBlock)).swap(FSpots);
        std::vector<TLandMark>(static_cast<size_t>(kLandMarkBlock)).swap(FLandMarks);
    } catch (const std::bad_alloc&) {
        RaiseError("insufficient memory");
    }
}

void TGeoMap::FinishRemoval() {
    // An emptied store shrinks back to one block.
    if (FNumLandMarks == 0)
        ResetLandMarkStore();
    DoRepaint();
}

int32_t TGeoMap::RemoveLandMark(int32_t LmIndex) {
    if (FNumLandMarks == 0)
        return 0;
    // The highlight is dropped even when nothing is removed, since indices may shift.
    FHighLM = 0;
    int32_t removed = 0;
    if (LmIndex >= 1 && LmIndex <= FNumLandMarks &&
        RemovalAllowed(FLandMarks[static_cast<size_t>(LmIndex - 1)])) {
        RemoveSingle(LmIndex);
        // The returned index now holds the former last landmark, or nothing if it was the last.
        removed = LmIndex;
    }
    FinishRemoval();
    return removed;
}

int32_t TGeoMap::RemoveLandMark(double Lat, double Long, int32_t ClassFlag) {
    if (FNumLandMarks == 0)
        return 0;
    FHighLM = 0;
    const int32_t nearest = FindLandMark(Lat, Long, ClassFlag);
    int32_t removed = 0;
    // Goes through FindLandMark, so the same class filter and distance bound apply.
    if (nearest > 0 && RemovalAllowed(FLandMarks[static_cast<size_t>(nearest - 1)])) {
        RemoveSingle(nearest);
        removed = nearest;
    }
    FinishRemoval();
    return removed;
}

int32_t TGeoMap::RemoveLandMark(double Lat, double Long, int32_t ClassFlag, double Radius) {
    if (FNumLandMarks == 0)
        return 0;
    FHighLM = 0;
    const int32_t filter = NormalisedClassFilter(ClassFlag);
    // Radius is in degrees, like SquaredDistance, and a landmark exactly on the circle stays.
    const double radiusSquared = Radius * Radius;
    const int32_t removed = RemoveMatching([&](const TLandMark& lm) {
        return ClassMatches(lm, filter) && SquaredDistance(lm, Lat, Long) < radiusSquared;
    });
    FinishRemoval();
    return removed;
}

int32_t TGeoMap::RemoveLandMark(const TRectDouble& Rect, int32_t ClassFlag) {
    if (FNumLandMarks == 0)
        return 0;
    FHighLM = 0;
    const int32_t filter = NormalisedClassFilter(ClassFlag);
    const int32_t removed = RemoveMatching([&](const TLandMark& lm) {
        // All bounds are strict, and Bottom must be below Top. Landmarks on an edge stay.
        return ClassMatches(lm, filter) && Rect.Left < lm.Longitude && lm.Longitude < Rect.Right &&
               Rect.Bottom < lm.Latitude && lm.Latitude < Rect.Top;
    });
    FinishRemoval();
    return removed;
}

void TGeoMap::RemoveAllLandMarks(uint8_t ClassFlag) {
    if (FNumLandMarks == 0)
        return;
    FHighLM = 0;
    // Matches one exact class; there is no all-classes value here.
    RemoveMatching([&](const TLandMark& lm) { return lm.ClassFlag == ClassFlag; });
    FinishRemoval();
}

void TGeoMap::RemoveAllLandMarks() {
    // Removes without asking OnLandMarkAction.
    FNumLandMarks = 0;
    FinishRemoval();
}

void TGeoMap::RemoveLastLandMark() {
    FHighLM = 0;
    if (FNumLandMarks > 0 && RemovalAllowed(FLandMarks[static_cast<size_t>(FNumLandMarks - 1)]))
        RemoveSingle(FNumLandMarks);
    FinishRemoval();
}

// ---- Single landmarks and display properties ----

TLandMark TGeoMap::LandMarkData(int32_t i) const {
    if (i < 1 || i > FNumLandMarks)
        return FDefaultLM;
    return FLandMarks[static_cast<size_t>(i - 1)];
}

void TGeoMap::SetLandMarkData(int32_t i, const TLandMark& LandMark) {
    if (i < 1 || i > FNumLandMarks)
        return;
    // Replacing the record through PutLandMark also refreshes its spot.
    PutLandMark(static_cast<size_t>(i - 1), LandMark);
    DoRepaint();
}

void TGeoMap::SetClassVisibility(uint8_t i, bool Value) {
    FLMClassVisible[i] = Value;
    DoRepaint();
}

void TGeoMap::SetHighLM(int32_t Value) {
    if (Value < 0 || Value > FNumLandMarks)
        Value = 0;
    if (Value == FHighLM)
        return;
    FHighLM = Value;
    DoRepaint();
}

void TGeoMap::SetHighLightProperties(TColor ColorFG, TColor ColorBG, bool Transparent) {
    FHighLMColFG = ColorFG;
    FHighLMColBG = ColorBG;
    FHighLMTrans = Transparent;
    DoRepaint();
}

void TGeoMap::SetRandSampleLimit(int32_t Value) {
    // Values of 1000 or below are ignored without notice.
    if (Value <= 1000 || Value == FLMRandSampleLimit)
        return;
    FLMRandSampleLimit = Value;
    DoRepaint();
}

} // namespace orv
