// The country table: size, order, and the rows whose values are published.
#include "geobasics/Orv_geobasics.h"

#include <gtest/gtest.h>

using namespace orv;

TEST(CountryTable, RowsInOrderWithTheirValues) {
    // The size is a constant expression, so adding or removing a row stops the build instead of
    // failing at run time.
    static_assert(CountryData.size() == 231);
    struct TRow {
        int Number;
        const char *Name, *Fips10, *ISO2, *ISO3;
        double CLat, CLong;
        const char* Capital;
        double CapLat, CapLong;
        int32_t CapAlt;
    };
    // Number is the zero-based index into CountryData, so these rows also pin the order:
    // Afghanistan is first and Zimbabwe, at 230, is the last of the 231 rows. Antarctica's capital
    // is empty, with zero coordinates and altitude.
    const TRow published[] = {
        {0, "Afghanistan", "af", "af", "afg", 33, 65, "Kabul", 34.5309, 69.1368, 1807},
        {7, "Antarctica", "ay", "aq", "ata", -90, 0, "", -90, 0, 0},
        {33, "Burma;Myanmar", "bm", "mm", "mmr", 22, 98, "Rangoon", 19.7361, 96.2089, 77},
        {147, "Netherlands", "nl", "nl", "nld", 52.5, 5.75, "Amsterdam", 52.373, 4.8948, -1},
        {218, "United States", "us", "us", "usa", 38, -97, "Washington, DC", 38.9051, -77.0162, 2},
        {230, "Zimbabwe", "zi", "zw", "zwe", -20, 30, "Harare", -17.8292, 31.054, 1480},
    };
    for (const auto& r : published) {
        SCOPED_TRACE(r.Name);
        // Number is an int, so it is cast to size_t before indexing.
        const auto& c = CountryData[static_cast<size_t>(r.Number)];
        EXPECT_EQ(c.Name.str(), r.Name);
        EXPECT_EQ(c.Fips10.str(), r.Fips10);
        EXPECT_EQ(c.ISO3166_2.str(), r.ISO2);
        EXPECT_EQ(c.ISO3166_3.str(), r.ISO3);
        // Coordinates are compared with EXPECT_EQ, so the stored doubles must equal these literals
        // exactly, not merely be close.
        EXPECT_EQ(c.CLat, r.CLat);
        EXPECT_EQ(c.CLong, r.CLong);
        EXPECT_EQ(c.Capital.str(), r.Capital);
        EXPECT_EQ(c.CapLat, r.CapLat);
        EXPECT_EQ(c.CapLong, r.CapLong);
        EXPECT_EQ(c.CapAlt, r.CapAlt);
    }
    // Row 69 keeps its separator as "; " with a space, unlike "Burma;Myanmar", so the exact
    // spelling of each name is part of the data.
    EXPECT_EQ(CountryData[69].Name.str(), "Falkland Islands; Malvinas");
}

TEST(CountryTable, SortedByNameIgnoringCaseWithPlausibleFields) {
    for (size_t i = 0; i < CountryData.size(); ++i) {
        const auto& c = CountryData[i];
        SCOPED_TRACE(c.Name.str());
        if (i > 0) {
            // The comparison is strict on the lowercased names, so two names equal apart from case
            // fail as well as misordered ones.
            EXPECT_LT(LowerCase(CountryData[i - 1].Name.str()), LowerCase(c.Name.str()));
        }
        EXPECT_EQ(c.Fips10.Length(), 2);
        EXPECT_EQ(c.ISO3166_2.Length(), 2);
        EXPECT_EQ(c.ISO3166_3.Length(), 3);
        // Only the three-letter ISO code must already be lowercase; the FIPS and two-letter codes
        // are checked only for length.
        EXPECT_EQ(LowerCase(c.ISO3166_3.str()), c.ISO3166_3.str());
        EXPECT_TRUE(c.CLat >= -90 && c.CLat <= 90 && c.CLong >= -180 && c.CLong <= 180);
        EXPECT_TRUE(c.CapLat >= -90 && c.CapLat <= 90 && c.CapLong >= -180 && c.CapLong <= 180);
    }
}
