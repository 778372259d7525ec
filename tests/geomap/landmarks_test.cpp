// The landmark collection of the map: adding with its field sources and vetoes, the growth of the
// store, finding, the removals with their compaction, the highlight and the display properties.
#include "geomap/Orv_geomap.h"

#include <gtest/gtest.h>

#include <vector>

using namespace orv;

namespace {

// Re-exports the protected LandMarkCapacity so the tests can watch the store grow and shrink, and
// inherits the map's constructors.
class TLandMarkMap : public TGeoMap {
public:
    using TGeoMap::LandMarkCapacity;
    using TGeoMap::TGeoMap;
};

struct TCollectionFixture : testing::Test {
    TLandMarkMap Map{nullptr};
    TCollectionFixture() { Map.SetName("GeoMap1"); }

    // Landmark at (Lat, Long) whose Tag records the order in which it was added.
    void Add(double Lat, double Long, uint8_t ClassFlag = 0) {
        // The tag is the count plus one, so it records the order of adding. After a removal,
        // Tags() shows which landmark moved into which slot: the third Add gets tag 3 whatever
        // slot it ends in.
        const int32_t tag = Map.NumLandMarks() + 1;
        Map.AddLandMark(Lat, Long, 0, lmSquare, ClassFlag, "", 0, tag, 0, 0, 5, false, 0, 10);
    }
    // Landmark numbers are 1-based and run up to NumLandMarks() inclusive.
    std::vector<int32_t> Tags() const {
        std::vector<int32_t> tags;
        for (int32_t n = 1; n <= Map.NumLandMarks(); ++n)
            tags.push_back(Map.LandMarkData(n).Tag);
        return tags;
    }
};

} // namespace

// The short overloads take every field they have no argument for from the default set through
// SetLandMarkDefault; only the full overload sets class, tag and symbol properties itself.
TEST_F(TCollectionFixture, OverloadsTakeTheirFieldsFromArgumentsOrTheDefault) {
    TLandMark def = Map.LandMarkDefault();
    def.ClassFlag = 9;
    def.Tag = 77;
    def.Identifier = "default-id";
    def.Caption.Text = "default caption";
    Map.SetLandMarkDefault(def);

    // Only the position is given, so class 9, tag 77, the identifier and the caption all come from
    // the default.
    Map.AddLandMark(1, 2, 3);
    Map.AddLandMark(1, 2, 3, "id2", 100.5);
    // The caption overload sets the text, size and foreground colour; the identifier and time stay
    // the default's.
    Map.AddLandMark(1, 2, 3, "cap3", 12, 0x123456);
    Map.AddLandMark(1, 2, 3, "id4", 200.25, "cap4", 14, 0x654321);
    Map.AddLandMark(1, 2, 3, lmSpade, 4, "id5", 300.0, -8, 0x11, 0x22, 9, true, 45, 30);
    ASSERT_EQ(Map.NumLandMarks(), 5);

    TLandMark expected = def;
    expected.Latitude = 1;
    expected.Longitude = 2;
    expected.Altitude = 3;
    EXPECT_EQ(Map.LandMarkData(1), expected);

    TLandMark second = expected;
    second.Identifier = "id2";
    second.Time = 100.5;
    EXPECT_EQ(Map.LandMarkData(2), second);

    TLandMark third = expected;
    third.Caption.Text = "cap3";
    third.Caption.Size = 12;
    third.Caption.FGColor = 0x123456;
    EXPECT_EQ(Map.LandMarkData(3), third);

    TLandMark fourth = third;
    fourth.Identifier = "id4";
    fourth.Time = 200.25;
    fourth.Caption.Text = "cap4";
    fourth.Caption.Size = 14;
    fourth.Caption.FGColor = 0x654321;
    EXPECT_EQ(Map.LandMarkData(4), fourth);

    TLandMark fifth = expected;
    fifth.ClassFlag = 4;
    fifth.Tag = -8;
    fifth.Identifier = "id5";
    fifth.Time = 300.0;
    fifth.SymbolProps = {lmSpade, 9, 0x11, 0x22, true, 45, 30};
    EXPECT_EQ(Map.LandMarkData(5), fifth);
}

// The identifier is cut to 15 characters and the caption to 80.
TEST_F(TCollectionFixture, LongCaptionAndIdentifierAreCut) {
    Map.AddLandMark(0, 0, 0, std::string(20, 'i'), 0, std::string(100, 'c'), 8, 0);
    EXPECT_EQ(Map.LandMarkData(1).Caption.Text.str(), std::string(80, 'c'));
    EXPECT_EQ(Map.LandMarkData(1).Identifier.str(), std::string(15, 'i'));
}

TEST_F(TCollectionFixture, StoreGrowsInThousandsAndShrinksWhenEmptied) {
    // Suppresses painting so that 2001 adds do not each repaint.
    Map.SetSuppressPaint(true);
    EXPECT_EQ(Map.LandMarkCapacity(), 1000u);
    const std::vector<std::pair<int32_t, size_t>> steps = {
        {1000, 1000}, {1001, 2000}, {2000, 2000}, {2001, 3000}};
    for (const auto& [count, capacity] : steps) {
        SCOPED_TRACE(count);
        while (Map.NumLandMarks() < count)
            Add(Map.NumLandMarks(), 0);
        EXPECT_EQ(Map.LandMarkCapacity(), capacity);
    }
    EXPECT_EQ(Map.LandMarkData(2001).Tag, 2001);
    // Every landmark inside the radius: the collection empties and the store is reset.
    EXPECT_EQ(Map.RemoveLandMark(1000, 0, -1, 5000), 2001);
    EXPECT_EQ(Map.NumLandMarks(), 0);
    EXPECT_EQ(Map.LandMarkCapacity(), 1000u);
}

// Each removed slot is filled by the current last landmark. Trace for [1,2,3,4,5]: removing 2
// moves 5 into slot 2, giving [1,5,3,4]; removing 4, which is then last, leaves [1,5,3].
TEST_F(TCollectionFixture, AreaRemovalFillsGapsFromTheTop) {
    // 2 and 4 lie near (10, 10); the others far away.
    for (const auto& [lat, lng] :
         std::vector<std::pair<double, double>>{{0, 0}, {10, 10}, {20, 20}, {10, 10.5}, {30, 30}})
        Add(lat, lng);
    Map.SetHighLM(3);
    // Both (10, 10) and (10, 10.5) lie 0.25 in longitude from the centre, well inside radius 1.
    EXPECT_EQ(Map.RemoveLandMark(10, 10.25, -1, 1.0), 2);
    EXPECT_EQ(Tags(), (std::vector<int32_t>{1, 5, 3}));
    // The area removal clears the highlight even though landmark 3 survived.
    EXPECT_EQ(Map.HighLightLandMark(), 0);
}

TEST_F(TCollectionFixture, VetoedAddChangesAndRepaintsNothing) {
    std::vector<TLandMarkAction> actions;
    double seenLat = 0;
    // The handler receives a copy of the candidate with Allowed true; setting it false vetoes the
    // add.
    Map.OnLandMarkAction = [&](TObject*, bool& Allowed, TLandMarkAction Action, TLandMark lm) {
        EXPECT_TRUE(Allowed);
        actions.push_back(Action);
        seenLat = lm.Latitude;
        Allowed = false;
    };
    const uint64_t paints = Map.PaintCount();
    Map.AddLandMark(47.5, 8, 0);
    EXPECT_EQ(Map.NumLandMarks(), 0);
    EXPECT_EQ(Map.PaintCount(), paints);
    EXPECT_EQ(actions, std::vector<TLandMarkAction>{lmaAdd});
    EXPECT_EQ(seenLat, 47.5);
}

TEST_F(TCollectionFixture, VetoedRemovalCandidateStays) {
    for (int i = 1; i <= 4; ++i)
        Add(i * 0.1, 0); // 1..3 inside the radius below, 4 outside
    std::vector<int32_t> asked;
    Map.OnLandMarkAction = [&](TObject*, bool& Allowed, TLandMarkAction Action, TLandMark lm) {
        EXPECT_EQ(Action, lmaRemove);
        asked.push_back(lm.Tag);
        Allowed = lm.Tag != 2;
    };
    // Latitudes 0.1, 0.2 and 0.3 lie within 0.15 of 0.2, and 0.4 does not. Tag 1 goes and tag 4
    // fills slot 1, tag 2 is vetoed, and tag 3, now last, goes: [4, 2].
    EXPECT_EQ(Map.RemoveLandMark(0.2, 0, -1, 0.15), 2);
    EXPECT_EQ(asked, (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(Tags(), (std::vector<int32_t>{4, 2}));
    // A veto on a single removal leaves the landmark and reports 0.
    EXPECT_EQ(Map.RemoveLandMark(2), 0);
    EXPECT_EQ(Map.NumLandMarks(), 2);
}

// A handler that empties the collection while it is asked about a single removal: the count must
// not go below zero, so the next landmark is stored in place.
TEST_F(TCollectionFixture, AHandlerThatEmptiesTheCollectionLeavesItUsable) {
    Add(1, 0);
    bool inside = false;
    Map.OnLandMarkAction = [&](TObject*, bool&, TLandMarkAction, TLandMark) {
        // Guards against re-entry if the nested removal asks the handler again.
        if (inside)
            return;
        inside = true;
        Map.RemoveAllLandMarks();
    };
    Map.RemoveLandMark(1);
    EXPECT_EQ(Map.NumLandMarks(), 0);
    Map.OnLandMarkAction = nullptr;
    Add(2, 0);
    // The count stayed at 0, so the new landmark gets tag 1 and is stored in slot 1.
    EXPECT_EQ(Tags(), (std::vector<int32_t>{1}));
}

TEST_F(TCollectionFixture, FindLandMarkFiltersByClassAndPrefersTheLowerNumberOnTies) {
    Add(1, 0, 3);
    Add(-1, 0, 3); // same distance from (0, 0) as landmark 1
    Add(0.5, 0, 7);
    struct TCase {
        int32_t ClassFlag;
        int32_t Expected;
    };
    // Class -1, 300 and -5 all match every class, so the nearest landmark (3, at 0.5) wins. Class
    // 3 finds the tie at distance 1 and returns the lower number, 1; class 8 matches nothing and
    // returns 0.
    for (const TCase& c :
         {TCase{-1, 3}, TCase{300, 3}, TCase{-5, 3}, TCase{3, 1}, TCase{7, 3}, TCase{8, 0}}) {
        SCOPED_TRACE(c.ClassFlag);
        EXPECT_EQ(Map.FindLandMark(0, 0, c.ClassFlag), c.Expected);
    }
    // Beyond the starting bound (squared distance 1e10) nothing counts.
    EXPECT_EQ(Map.FindLandMark(1e5 + 1, 0, -1), 0);
}

TEST_F(TCollectionFixture, SingleRemovalsMoveTheLastLandMarkIntoTheGap) {
    for (int i = 1; i <= 4; ++i)
        Add(i, 0);
    // Without a radius, only the nearest landmark is removed: tag 2, 0.1 away. The last landmark,
    // tag 4, takes its slot.
    EXPECT_EQ(Map.RemoveLandMark(1.9, 0, -1), 2); // the nearest one
    EXPECT_EQ(Tags(), (std::vector<int32_t>{1, 4, 3}));
    // Removes by number: slot 1 goes and tag 3, the last, moves in.
    EXPECT_EQ(Map.RemoveLandMark(1), 1);
    EXPECT_EQ(Tags(), (std::vector<int32_t>{3, 4}));
    Map.RemoveLastLandMark();
    EXPECT_EQ(Tags(), (std::vector<int32_t>{3}));
}

TEST_F(TCollectionFixture, RectangleRemovalIsStrictlyInside) {
    Add(45, 5);                            // inside
    Add(50, 5);                            // on the northern border
    Add(45, 10);                           // on the eastern border
    Add(45, 7, 2);                         // inside, other class
    const TRectDouble rect{0, 50, 10, 40}; // west, north, east, south
    // The border points are excluded and the class-2 point is filtered out, so only tag 1 goes and
    // tag 4 fills its slot.
    EXPECT_EQ(Map.RemoveLandMark(rect, 0), 1);
    EXPECT_EQ(Tags(), (std::vector<int32_t>{4, 2, 3}));
}

TEST_F(TCollectionFixture, RemoveAllByClassAsksButParameterlessDoesNot) {
    Add(0, 0, 1);
    Add(0, 0, 2);
    Add(0, 0, 1);
    Add(0, 0, 3);
    int asked = 0;
    Map.OnLandMarkAction = [&](TObject*, bool&, TLandMarkAction, TLandMark) { ++asked; };
    Map.SetHighLM(4);
    // Two class-1 landmarks each ask the handler. Slot 1 gets tag 4, giving [4,2,3]; then tag 3,
    // now last, goes. The highlight is cleared.
    Map.RemoveAllLandMarks(1);
    EXPECT_EQ(Tags(), (std::vector<int32_t>{4, 2}));
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(Map.HighLightLandMark(), 0);

    Map.SetHighLM(2);
    // The parameterless form asks nothing and keeps the highlight number even on an empty
    // collection.
    Map.RemoveAllLandMarks();
    EXPECT_EQ(Map.NumLandMarks(), 0);
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(Map.HighLightLandMark(), 2);
}

TEST_F(TCollectionFixture, EmptyCollectionRemovalsReturnAtOnce) {
    const uint64_t paints = Map.PaintCount();
    EXPECT_EQ(Map.RemoveLandMark(1), 0);
    EXPECT_EQ(Map.RemoveLandMark(0, 0, -1, 10), 0);
    Map.RemoveAllLandMarks(0);
    EXPECT_EQ(Map.PaintCount(), paints);
    Map.RemoveLastLandMark();
    EXPECT_EQ(Map.PaintCount(), paints + 1);
}

TEST_F(TCollectionFixture, HighlightAndThresholdKeepTheirRanges) {
    Add(0, 0);
    Add(1, 1);
    Map.SetHighLM(2);
    EXPECT_EQ(Map.HighLightLandMark(), 2);
    const uint64_t paints = Map.PaintCount();
    Map.SetHighLM(2); // unchanged: no repaint
    EXPECT_EQ(Map.PaintCount(), paints);
    // A number past the count clears the highlight.
    Map.SetHighLM(Map.NumLandMarks() + 1);
    EXPECT_EQ(Map.HighLightLandMark(), 0);
    Map.SetHighLM(1);
    EXPECT_EQ(Map.RemoveLandMark(7), 0); // out of range: the highlight still goes
    EXPECT_EQ(Map.HighLightLandMark(), 0);

    // A limit of 1000 gives a threshold of 20000, while 1001 is used as given.
    Map.SetRandSampleLimit(1000);
    EXPECT_EQ(Map.LMRandomDisplayThreshold(), 20000);
    Map.SetRandSampleLimit(1001);
    EXPECT_EQ(Map.LMRandomDisplayThreshold(), 1001);
}

TEST_F(TCollectionFixture, OutOfRangeLandMarkDataReadsTheDefaultAndWritesNothing) {
    Add(5, 6);
    // Slot 0, one past the count, a negative number and a far one all read the default.
    for (int32_t i : {0, 2, -1, 1000}) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Map.LandMarkData(i), Map.LandMarkDefault());
    }
    TLandMark lm = Map.LandMarkData(1);
    lm.Tag = 99;
    // Slot 2 is past the count, so nothing is stored and no landmark is appended.
    Map.SetLandMarkData(2, lm);
    EXPECT_EQ(Map.NumLandMarks(), 1);
    Map.SetLandMarkData(1, lm);
    EXPECT_EQ(Map.LandMarkData(1).Tag, 99);

    // Visibility is kept per class: hiding 200 leaves 199 visible.
    Map.SetClassVisibility(200, false);
    EXPECT_FALSE(Map.LMClassVisible(200));
    EXPECT_TRUE(Map.LMClassVisible(199));
}
