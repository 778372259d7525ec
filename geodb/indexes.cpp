// The five in-memory indexes of an open database: the array properties, the binary searches,
// insertion and removal of records, rebuilding from the summary records, the index files, and
// the search by name.
//
//   array properties
//   closest-position search
//   insertion and removal
//   building, checking and writing whole indexes
//   SearchData
#include "geodb/GeoDBInternal.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <numeric>

namespace orv {

namespace {

// The two KeyOf overloads give ClosestSlot and InsertIntoFreeSlot one comparable key per record,
// whatever the index's record type.
double KeyOf(const TIxLLRec &Rec) {
    return static_cast<double>(Rec.LLValue);
}
int32_t KeyOf(const TIxItemIDRec &Rec) {
    return Rec.ItemID;
}

// The binary search shared by the closest-position queries and the insertion, over slots
// 0..Count-1: the 0-based slot of an equal key where the search meets one, else of the first
// larger key, else Count. A single key is widened to double and compared exactly.
template <typename Rec, typename Key>
int64_t ClosestSlot(const std::vector<Rec> &Array, int64_t Count, Key K) {
    // An empty array gives slot 0 at once, because the final check below would otherwise read
    // Array[0].
    if (Count == 0)
        return 0;
    int64_t lo = 0;
    int64_t hi = Count - 1;
    int64_t mid = hi / 2;
    bool found = false;
    while (lo <= hi && !found) {
        mid = (lo + hi) / 2;
        const auto key = KeyOf(Array[static_cast<size_t>(mid)]);
        if (K > key)
            lo = mid + 1;
        else if (key == K)
            found = true;
        else
            hi = mid - 1;
    }
    // After the loop, mid is the last slot examined, and a key below K there means the answer is
    // one slot higher. Example: with keys 10, 20, 30 and K 35, slots 1 and 2 are examined, mid
    // ends at 2 and 3 (Count) is returned. With K 25 the search ends on slot 2 (key 30) and
    // returns 2. Among duplicates the search stops on whichever equal key it meets first, not
    // necessarily the lowest one.
    if (K > KeyOf(Array[static_cast<size_t>(mid)]))
        ++mid;
    return mid;
}

// Inserts Rec into an array whose last slot is free: in front of the equal record the search
// stops on, else before the first larger key.
template <typename Rec> void InsertIntoFreeSlot(std::vector<Rec> &Array, const Rec &NewRec) {
    // The caller must have freed the last slot first: AddData appends an empty record, and
    // RemoveIndexEntries leaves a stale last slot. Only slots 0..size-2 are searched.
    const auto occupied = static_cast<int64_t>(Array.size()) - 1;
    const int64_t pos = occupied == 0 ? 0 : ClosestSlot(Array, occupied, KeyOf(NewRec));
    // Shifts slots pos..occupied-1 up by one into the free slot. Example: with keys 10, 30 and a
    // free slot, inserting 20 gives pos 1, so 30 moves to slot 2 and 20 lands in slot 1.
    std::move_backward(Array.begin() + pos, Array.begin() + occupied, Array.begin() + occupied + 1);
    Array[static_cast<size_t>(pos)] = NewRec;
}

// Removes the first record among the first Count slots that refers to Slot, moving the records
// above it down; the last slot keeps its old content.
template <typename Rec> void RemoveReference(std::vector<Rec> &Array, int32_t Count, int32_t Slot) {
    // Only the first Count slots are searched, capped at the array length. A Slot that is found
    // nowhere leaves the array unchanged.
    const auto end = Array.begin() + std::min<int64_t>(Count, static_cast<int64_t>(Array.size()));
    const auto it =
        std::find_if(Array.begin(), end, [Slot](const Rec &r) { return r.index == Slot; });
    // The array keeps its length, so the last slot is left over, and InsertIntoIndex later treats
    // it as free while DeleteData cuts it off.
    if (it != end)
        std::move(it + 1, end, it);
}

// Ascending order of bounding-box keys; NaN (only in damaged or careless data) sorts last, so
// that the order stays a strict weak ordering.
bool EdgeLess(float A, float B) {
    if (std::isnan(A))
        return false;
    return std::isnan(B) || A < B;
}

// k 0 to 3 give LatLow, LatHigh, LongLow and LongHigh, the same order as TGdbIndexes::Edges and
// the FIx1..FIx4 arrays. Any other k gives LongHigh.
float EdgeOf(const TgdbData &Data, int k) {
    switch (k) {
    case 0:
        return Data.LatLow;
    case 1:
        return Data.LatHigh;
    case 2:
        return Data.LongLow;
    default:
        return Data.LongHigh;
    }
}

template <typename Rec, typename Encode>
void WriteRecords(const std::string &FileName, const std::vector<Rec> &Array, Encode EncodeRec) {
    // Records of either kind take kIxRecSize bytes each, so the file holds the array's records
    // back to back from offset 0.
    std::vector<uint8_t> bytes(Array.size() * kIxRecSize);
    for (size_t i = 0; i < Array.size(); ++i)
        EncodeRec(Array[i], bytes.data() + i * kIxRecSize);
    TGdbFile file(FileName, fmCreate);
    file.WriteAt(0, bytes.data(), static_cast<int64_t>(bytes.size()));
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Array properties
// ---------------------------------------------------------------------------------------------

int32_t TGeoDB::ClampedSlot(int32_t ix) const {
    // Clamps the 1-based ix into 1..FNumSumItems before making it 0-based. With 5 entries, ix 0
    // reads slot 0 and ix 9 reads slot 4.
    ix = std::max(ix, 1);
    ix = std::min(ix, FNumSumItems);
    return ix - 1; // -1 when there are no entries
}

TgdbData TGeoDB::Data(int32_t ix) const {
    const int32_t slot = ClampedSlot(ix);
    // With no entries the slot is -1, and a default-constructed record is returned.
    return slot < 0 ? TgdbData{} : FSumData[static_cast<size_t>(slot)];
}

namespace {
// Returns a copy whose index is turned from the stored 0-based summary slot into a 1-based entry
// number. A slot outside the array gives a default record.
template <typename Rec> Rec EntryNumbered(const std::vector<Rec> &Array, int32_t Slot) {
    if (Slot < 0 || Slot >= static_cast<int32_t>(Array.size()))
        return Rec{};
    Rec rec = Array[static_cast<size_t>(Slot)];
    ++rec.index;
    return rec;
}
} // namespace

TIxItemIDRec TGeoDB::IxItemID(int32_t ix) const {
    return EntryNumbered(FIx0ItemId, ClampedSlot(ix));
}
TIxLLRec TGeoDB::IxLatLow(int32_t ix) const {
    return EntryNumbered(FIx1LatLo, ClampedSlot(ix));
}
TIxLLRec TGeoDB::IxLatHigh(int32_t ix) const {
    return EntryNumbered(FIx2LatHi, ClampedSlot(ix));
}
TIxLLRec TGeoDB::IxLongLow(int32_t ix) const {
    return EntryNumbered(FIx3LongLo, ClampedSlot(ix));
}
TIxLLRec TGeoDB::IxLongHigh(int32_t ix) const {
    return EntryNumbered(FIx4LongHi, ClampedSlot(ix));
}

// ---------------------------------------------------------------------------------------------
// Closest-position search
// ---------------------------------------------------------------------------------------------

namespace {
template <typename Rec, typename Key>
int32_t ClosestPosition(const std::vector<Rec> &Array, Key K) {
    // Adds 1 to the 0-based slot, so the result runs from 1 to the array length plus 1; the length
    // plus 1 means K lies above every key.
    return static_cast<int32_t>(ClosestSlot(Array, static_cast<int64_t>(Array.size()), K) + 1);
}
} // namespace

int32_t TGeoDB::GetClosestItemIDIx(int32_t ItemID) const {
    return ClosestPosition(FIx0ItemId, ItemID);
}
int32_t TGeoDB::GetClosestLatLowIx(double Latit) const {
    return ClosestPosition(FIx1LatLo, Latit);
}
int32_t TGeoDB::GetClosestLatHighIx(double Latit) const {
    return ClosestPosition(FIx2LatHi, Latit);
}
int32_t TGeoDB::GetClosestLongLowIx(double Longit) const {
    return ClosestPosition(FIx3LongLo, Longit);
}
int32_t TGeoDB::GetClosestLongHighIx(double Longit) const {
    return ClosestPosition(FIx4LongHi, Longit);
}

int32_t TGeoDB::SearchForItemID(int32_t ItemID) const {
    // The closest position is at least 1, so slot is never negative. When ItemID is above every
    // key, slot equals the array length and the bound check rejects it.
    const auto slot = static_cast<size_t>(GetClosestItemIDIx(ItemID) - 1);
    if (slot < FIx0ItemId.size() && FIx0ItemId[slot].ItemID == ItemID)
        return FIx0ItemId[slot].index + 1;
    return 0;
}

// ---------------------------------------------------------------------------------------------
// Insertion and removal
// ---------------------------------------------------------------------------------------------

void TGeoDB::SortIxInto(TIxLLRecArray &Array, const TIxLLRec &Rec) {
    InsertIntoFreeSlot(Array, Rec);
}

void TGeoDB::SortIxItemIDInto(TIxItemIDRecArray &Array, const TIxItemIDRec &Rec) {
    InsertIntoFreeSlot(Array, Rec);
}

void TGeoDB::InsertIntoIndex(int32_t Entry, const TgdbData &Data) {
    // Index records store the 0-based summary slot, while callers pass the 1-based entry number.
    const int32_t slot = Entry - 1;
    // Each of the five arrays must have a free last slot, as InsertIntoFreeSlot requires.
    SortIxItemIDInto(FIx0ItemId, {Data.ItemId, slot});
    SortIxInto(FIx1LatLo, {Data.LatLow, slot});
    SortIxInto(FIx2LatHi, {Data.LatHigh, slot});
    SortIxInto(FIx3LongLo, {Data.LongLow, slot});
    SortIxInto(FIx4LongHi, {Data.LongHigh, slot});
}

void TGeoDB::RemoveIndexEntries(int32_t Entry) {
    const int32_t slot = Entry - 1;
    // The arrays keep their length, so a following InsertIntoIndex finds its free slot at the end;
    // DeleteData instead shrinks them afterwards.
    RemoveReference(FIx0ItemId, FNumSumItems, slot);
    RemoveReference(FIx1LatLo, FNumSumItems, slot);
    RemoveReference(FIx2LatHi, FNumSumItems, slot);
    RemoveReference(FIx3LongLo, FNumSumItems, slot);
    RemoveReference(FIx4LongHi, FNumSumItems, slot);
}

void TGeoDB::RenumberIndexEntries(int32_t FromSlot, int32_t ToSlot) {
    // Points the first record that refers to FromSlot at ToSlot without moving it; its key is
    // unchanged, so the sort order stays valid.
    const auto renumber = [&](auto &Array) {
        const auto end =
            Array.begin() + std::min<int64_t>(FNumSumItems, static_cast<int64_t>(Array.size()));
        const auto it =
            std::find_if(Array.begin(), end, [&](const auto &r) { return r.index == FromSlot; });
        if (it != end)
            it->index = ToSlot;
    };
    renumber(FIx0ItemId);
    renumber(FIx1LatLo);
    renumber(FIx2LatHi);
    renumber(FIx3LongLo);
    renumber(FIx4LongHi);
}

// ---------------------------------------------------------------------------------------------
// Building, checking and writing whole indexes
// ---------------------------------------------------------------------------------------------

TGdbIndexes BuildIndexes(const std::vector<TgdbData> &SumData) {
    const auto count = static_cast<int32_t>(SumData.size());
    std::vector<int32_t> order(SumData.size());
    TGdbIndexes indexes;

    // order holds the summary slots 0..count-1 sorted by key. stable_sort keeps equal keys in
    // summary order, so ItemIds 7, 3, 7 give order 1, 0, 2.
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int32_t a, int32_t b) {
        return SumData[static_cast<size_t>(a)].ItemId < SumData[static_cast<size_t>(b)].ItemId;
    });
    indexes.ItemId.reserve(SumData.size());
    for (int32_t slot : order)
        indexes.ItemId.push_back({SumData[static_cast<size_t>(slot)].ItemId, slot});

    // One pass per bounding-box edge fills Edges[k] from EdgeOf(k), with NaN keys placed last by
    // EdgeLess.
    for (int k = 0; k < 4; ++k) {
        std::iota(order.begin(), order.end(), 0);
        std::stable_sort(order.begin(), order.end(), [&](int32_t a, int32_t b) {
            return EdgeLess(EdgeOf(SumData[static_cast<size_t>(a)], k),
                            EdgeOf(SumData[static_cast<size_t>(b)], k));
        });
        TIxLLRecArray &edges = indexes.Edges[static_cast<size_t>(k)];
        edges.reserve(static_cast<size_t>(count));
        for (int32_t slot : order)
            edges.push_back({EdgeOf(SumData[static_cast<size_t>(slot)], k), slot});
    }
    return indexes;
}

bool IndexesDescribe(const TGdbIndexes &Indexes, const std::vector<TgdbData> &SumData) {
    const size_t count = SumData.size();
    std::vector<bool> seen;
    // Each record refers to a distinct entry, inside the summary file.
    const auto refersOnce = [&](int32_t index) {
        if (index < 0 || static_cast<size_t>(index) >= count || seen[static_cast<size_t>(index)])
            return false;
        seen[static_cast<size_t>(index)] = true;
        return true;
    };

    // Returns true only when each of the five arrays has one record per summary record, refers to
    // every slot exactly once, carries that slot's key and is in non-descending order. The first
    // mismatch returns false.
    if (Indexes.ItemId.size() != count)
        return false;
    // seen is reset for each array, since every array must cover all slots on its own.
    seen.assign(count, false);
    for (size_t i = 0; i < count; ++i) {
        const TIxItemIDRec &rec = Indexes.ItemId[i];
        if (!refersOnce(rec.index) ||
            rec.ItemID != SumData[static_cast<size_t>(rec.index)].ItemId ||
            (i > 0 && rec.ItemID < Indexes.ItemId[i - 1].ItemID))
            return false;
    }
    for (int k = 0; k < 4; ++k) {
        const TIxLLRecArray &edges = Indexes.Edges[static_cast<size_t>(k)];
        if (edges.size() != count)
            return false;
        seen.assign(count, false);
        for (size_t i = 0; i < count; ++i) {
            const TIxLLRec &rec = edges[i];
            // Keys are compared bit for bit, so a NaN key can match its summary value and +0
            // differs from -0. EdgeLess against the predecessor allows equal keys but accepts NaN
            // keys only after all others.
            if (!refersOnce(rec.index) ||
                std::bit_cast<uint32_t>(rec.LLValue) !=
                    std::bit_cast<uint32_t>(EdgeOf(SumData[static_cast<size_t>(rec.index)], k)) ||
                (i > 0 && EdgeLess(rec.LLValue, edges[i - 1].LLValue)))
                return false;
        }
    }
    return true;
}

void WriteIndexFile(const std::string &FileName, const TIxItemIDRecArray &Array) {
    WriteRecords(FileName, Array, EncodeIxItemIDRec);
}

void WriteIndexFile(const std::string &FileName, const TIxLLRecArray &Array) {
    WriteRecords(FileName, Array, EncodeIxLLRec);
}

void TGeoDB::RebuildIndexes() {
    // Replaces all five arrays from FSumData, so each then has exactly one record per summary
    // record.
    TGdbIndexes indexes = BuildIndexes(FSumData);
    FIx0ItemId = std::move(indexes.ItemId);
    FIx1LatLo = std::move(indexes.Edges[0]);
    FIx2LatHi = std::move(indexes.Edges[1]);
    FIx3LongLo = std::move(indexes.Edges[2]);
    FIx4LongHi = std::move(indexes.Edges[3]);
}

void TGeoDB::RecalcIndexes() {
    if (!IsOpen())
        return;
    RebuildIndexes();
    // With FLazyWrite set only memory changes, and the index files stay as they were.
    if (!FLazyWrite)
        SaveAllIndexes();
}

// ---------------------------------------------------------------------------------------------
// SearchData
// ---------------------------------------------------------------------------------------------

namespace {
bool SameNameIgnoringCase(std::string_view A, std::string_view B) {
    // Names match only when their byte lengths are equal, with each byte pair compared after
    // Cp1252ToLower.
    return A.size() == B.size() && std::equal(A.begin(), A.end(), B.begin(), [](char a, char b) {
               return Cp1252ToLower(static_cast<uint8_t>(a)) ==
                      Cp1252ToLower(static_cast<uint8_t>(b));
           });
}
} // namespace

int32_t TGeoDB::SearchData(const std::string &Name, TgdbItem ItemType, int32_t StartSearchAt,
                           uint8_t ClassNumber) const {
    // The search name is built as a TgdbName and compared through Bytes(), in the same form as the
    // stored names.
    const TgdbName wanted(Name);
    // A linear scan from max(StartSearchAt, 1) that returns the 1-based entry of the first match,
    // or 0. To find the next match, pass the previous result plus 1.
    for (int32_t entry = std::max(StartSearchAt, 1); entry <= FNumSumItems; ++entry) {
        const TgdbData &data = FSumData[static_cast<size_t>(entry - 1)];
        // gdbAnyKind and gdbAnyClass switch off the kind filter and the class filter.
        if ((ItemType == gdbAnyKind || data.ItemKind == ItemType) &&
            (ClassNumber == gdbAnyClass || data.ClassFlag == ClassNumber) &&
            SameNameIgnoringCase(data.Name.Bytes(), wanted.Bytes()))
            return entry;
    }
    return 0;
}

int32_t TGeoDB::SearchData(const std::string &Name) const {
    return SearchData(Name, gdbAnyKind, 1, gdbAnyClass);
}

} // namespace orv
