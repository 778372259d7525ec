// The geodesy commands of orvterra, run as a user runs them: results, out-of-range input, options,
// the tables, and batches through a pipe.
#include "TempDir.h"

#include "geobasics/Orv_geobasics.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/wait.h>

namespace {

// Output, error text and exit status of one orvterra run.
struct TResult {
    std::string Out, Err;
    int Status = -1;
};

std::string ReadFile(const std::string& Name) {
    // The file is read in binary so that CR bytes and exact line ends are kept for comparison.
    std::ifstream file(Name, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// Runs "orvterra Arguments" with Input piped into it.
TResult Orvterra(const std::string& Arguments, const std::string& Input = "") {
    // The input, output and error files live in a temporary directory. Input reaches orvterra
    // through cat and a pipe, so it is never a seekable file.
    orvtest::TTempDir dir;
    std::ofstream(dir.File("in"), std::ios::binary) << Input;
    const std::string command = "cat '" + dir.File("in") + "' | '" ORVTERRA_PATH "' " + Arguments +
                                " > '" + dir.File("out") + "' 2> '" + dir.File("err") + "'";
    const int status = std::system(command.c_str());
    TResult result;
    // A run ended by a signal rather than a normal exit reports −1.
    result.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.Out = ReadFile(dir.File("out"));
    result.Err = ReadFile(dir.File("err"));
    return result;
}

int CountLines(const std::string& Text) {
    // Only '\n' characters are counted, so a final line without a line end is not counted.
    return static_cast<int>(std::count(Text.begin(), Text.end(), '\n'));
}

} // namespace

TEST(OrvterraGeodesy, UtmBothWays) {
    // The output is the zone with its band letter, then easting and northing to millimetres.
    const TResult forward = Orvterra("utm 48.8583 2.2945");
    EXPECT_EQ(forward.Out, "31U 448251.898 5411943.794\n");
    EXPECT_EQ(forward.Status, 0);
    // The forward output reads back; the band letter names the hemisphere.
    EXPECT_EQ(Orvterra("utm --inverse 31U 448251.898 5411943.794").Out,
              "48.858300002 2.294499996\n");
    // Band H lies south of the equator, so the band letter alone selects the southern hemisphere,
    // as --south does for a bare zone.
    EXPECT_EQ(Orvterra("utm --inverse 56H 334368.634 6250948.345").Out,
              Orvterra("utm --inverse --south 56 334368.634 6250948.345").Out);
    const TResult conflict = Orvterra("utm --inverse --south 31U 448251.898 5411943.794");
    EXPECT_EQ(conflict.Out, "*\n");
    EXPECT_EQ(conflict.Err, "orvterra: zone 31U is northern, but --south is given\n");
    EXPECT_EQ(conflict.Status, 1);
    // Zone 61 is outside 1..60 and fails.
    EXPECT_EQ(Orvterra("utm --inverse 61 500000 0").Status, 1);
}

TEST(OrvterraGeodesy, OutsideTheUtmGridIsReported) {
    // Latitude 85 is above 84, so the zone is 0 and the coordinates are stars.
    const TResult utm = Orvterra("utm 85 10");
    EXPECT_EQ(utm.Out, "0 * *\n");
    EXPECT_EQ(utm.Err, "orvterra: latitude 85, longitude 10 is outside the UTM grid (latitudes "
                       "-80..84, longitudes from -180 to below 180): zone 0\n");
    EXPECT_EQ(utm.Status, 1);
    const TResult zone = Orvterra("zone", "60 5\n48.8583 2.2945\n0 180\n");
    EXPECT_EQ(zone.Out, "32V\n31U\n0\n");
    EXPECT_EQ(zone.Status, 1);
    EXPECT_NE(zone.Err.find("line 3: latitude 0, longitude 180 is outside"), std::string::npos);
}

TEST(OrvterraGeodesy, UpsEcefAndDatum) {
    // The false origin is 2000000 on both axes, and the southern northing mirrors the northern one
    // about it: 1518959.788 + 2481040.212 = 4000000.
    EXPECT_EQ(Orvterra("ups 85 30").Out, "2277728.696 1518959.788\n");
    EXPECT_EQ(Orvterra("ups -85 30").Out, "2277728.696 2481040.212\n");
    EXPECT_EQ(Orvterra("ups --inverse 2000000 2000000").Out, "90.000000000 0.000000000\n");
    EXPECT_EQ(Orvterra("ups --inverse --south 2000000 2000000").Out, "-90.000000000 0.000000000\n");
    const TResult badLatitude = Orvterra("ups 95 0");
    EXPECT_EQ(badLatitude.Out, "* *\n");
    EXPECT_EQ(badLatitude.Err, "orvterra: latitude 95 is outside -90..90\n");

    // On the equator at the prime meridian, X is the WGS 84 semi-major axis.
    EXPECT_EQ(Orvterra("ecef 0 0 0").Out, "6378137.000 0.000 0.000\n");
    EXPECT_EQ(Orvterra("ecef 0 90").Out, "0.000 6378137.000 0.000\n"); // height left out
    // 6356852.314245 is the WGS 84 minor axis plus 100, so at the pole the height is 100.
    EXPECT_EQ(Orvterra("ecef --inverse 0 0 6356852.314245").Out,
              "90.000000000 0.000000000 100.000\n");

    // Datums are given by their numbers in the table, and 269 is WORLD GEODETIC SYSTEM 1984 (see
    // the tables test). Converting a datum into itself returns the input unchanged.
    EXPECT_EQ(Orvterra("datum --from 183 --to 269 51.5 -0.12").Out,
              "51.500511308 -0.121606858 46.101\n");
    EXPECT_EQ(Orvterra("datum --from 269 --to 269 --precision 4 10 20 30").Out,
              "10.0000 20.0000 30.0000\n");
    const TResult badLongitude = Orvterra("datum --from 183 --to 269 10 190");
    EXPECT_EQ(badLongitude.Out, "* * *\n");
    EXPECT_EQ(badLongitude.Err, "orvterra: longitude 190 is outside -180..180\n");
    // A target datum number of 272 is refused, as is a missing --from.
    EXPECT_NE(Orvterra("datum --from 183 --to 272 10 10").Status, 0);
    EXPECT_NE(Orvterra("datum --to 269 10 10").Status, 0); // --from is required
}

TEST(OrvterraGeodesy, EllipsoidAndPrecisionOptions) {
    // An ellipsoid can be named by its identifier, by the identifier without "gel" in lowercase,
    // or by its number 5. All three give the same result, which differs from the WGS 84 default.
    const std::string clarke = Orvterra("utm --ellipsoid gelClrk66 40 -100").Out;
    EXPECT_EQ(Orvterra("utm --ellipsoid clrk66 40 -100").Out, clarke);
    EXPECT_EQ(Orvterra("utm --ellipsoid 5 40 -100").Out, clarke);
    EXPECT_NE(Orvterra("utm 40 -100").Out, clarke);
    const TResult unknown = Orvterra("utm --ellipsoid bogus 40 -100");
    EXPECT_NE(unknown.Status, 0);
    EXPECT_NE(unknown.Err.find("no ellipsoid \"bogus\""), std::string::npos);
    EXPECT_NE(Orvterra("utm --ellipsoid 61 40 -100").Status, 0);
    // Precision 0 rounds to whole metres. 18 is outside the accepted range.
    EXPECT_EQ(Orvterra("utm --precision 0 48.8583 2.2945").Out, "31U 448252 5411944\n");
    EXPECT_NE(Orvterra("utm --precision 18 48.8583 2.2945").Status, 0);
}

TEST(OrvterraGeodesy, Tables) {
    const TResult datums = Orvterra("datums");
    // One header line plus one line per datum.
    EXPECT_EQ(CountLines(datums.Out), 1 + orv::kGeoDatumCount);
    EXPECT_NE(datums.Out.find("269  WORLD GEODETIC SYSTEM 1984"), std::string::npos);
    EXPECT_NE(datums.Out.find("446.448   -125.157     542.06     -20.49"), std::string::npos);

    // Country search matches a name substring regardless of case, or an ISO code. No match gives
    // empty output and status 1.
    const TResult kingdom = Orvterra("countries KINGDOM");
    EXPECT_EQ(CountLines(kingdom.Out), 2); // the header and the United Kingdom
    EXPECT_NE(kingdom.Out.find("United Kingdom"), std::string::npos);
    EXPECT_NE(Orvterra("countries nld").Out.find("Amsterdam"), std::string::npos); // by ISO code
    EXPECT_EQ(CountLines(Orvterra("countries").Out), 1 + orv::kCountryCount);
    const TResult none = Orvterra("countries zz");
    EXPECT_EQ(none.Out, "");
    EXPECT_EQ(none.Status, 1);
}

// A batch of good, bad, commented and out-of-range lines, and a large one, through a pipe.
TEST(OrvterraGeodesy, BatchesThroughAPipe) {
    // Commas and tabs both separate fields, and a trailing comment is copied after the results. A
    // missing longitude gives "*", and latitude 85 gives "0 * *".
    const TResult mixed = Orvterra("utm", "48.8583, 2.2945  # Paris\n"
                                          "\n"
                                          "# no data\n"
                                          "48.8583\n"
                                          "85 0\n"
                                          "-33.8688\t151.2093\n");
    EXPECT_EQ(mixed.Out, "31U 448251.898 5411943.794 # Paris\n"
                         "\n"
                         "# no data\n"
                         "*\n"
                         "0 * *\n"
                         "56H 334368.634 6250948.345\n");
    EXPECT_EQ(CountLines(mixed.Err), 2);
    EXPECT_NE(mixed.Err.find("line 4: expected 2 numbers (latitude, longitude), found 1 field"),
              std::string::npos);
    EXPECT_EQ(mixed.Status, 1);

    std::string input;
    const int lines = 100000;
    for (int i = 0; i < lines; ++i)
        input += std::to_string(-79 + (i % 160)) + " " + std::to_string(-177 + (i % 354)) + "\n";
    const TResult large = Orvterra("utm --precision 2", input);
    EXPECT_EQ(large.Status, 0);
    EXPECT_EQ(large.Err, "");
    ASSERT_EQ(CountLines(large.Out), lines);
    // The last line, computed here with the library.
    int32_t zone = 0;
    double easting = 0, northing = 0;
    // For i = 99999: 99999 % 160 = 159 gives latitude 80, and 99999 % 354 = 171 gives longitude
    // −6.
    const double lat = -79 + ((lines - 1) % 160), lon = -177 + ((lines - 1) % 354);
    orv::LatLongToUTM(lat, lon, orv::gelWGS84, zone, easting, northing);
    char expected[64];
    // The band letter is what GeoToUTMZone returns after its leading zone digits are stripped.
    std::snprintf(expected, sizeof expected, "%d%s %.2f %.2f\n", zone,
                  orv::GeoToUTMZone(lat, lon).substr(std::to_string(zone).size()).c_str(), easting,
                  northing);
    // Searching back from size − 2 skips the final '\n' and finds the start of the last line.
    EXPECT_EQ(large.Out.substr(large.Out.rfind('\n', large.Out.size() - 2) + 1), expected);
}
