// The map image: loading by name (extension test, the request handler, the pixel limit),
// handing over a bitmap, saving with the calibration, renaming, resampling.
#include "geomap/Orv_geomap.h"

#include "MapErrorMessage.h"
#include "TempDir.h"
#include "platform/jpeg.h"
#include "platform/sysutils.h"

#include <gtest/gtest.h>

using namespace orv;

namespace {

// A bitmap whose left half is red and right half blue.
std::unique_ptr<TBitmap> TwoColour(int32_t Width, int32_t Height) {
    auto owned = std::make_unique<TBitmap>();
    TBitmap& bmp = *owned;
    bmp.SetSize(Width, Height);
    bmp.Canvas().Brush().SetColor(0x0000FF);
    bmp.Canvas().FillRect({0, 0, Width / 2, Height});
    bmp.Canvas().Brush().SetColor(0xFF0000);
    bmp.Canvas().FillRect({Width / 2, 0, Width, Height});
    return owned;
}

struct TImageFixture : testing::Test {
    TGeoMap Map{nullptr};
    orvtest::TTempDir Dir;
    TImageFixture() { Map.SetName("GeoMap1"); }

    std::string SaveBmp(const std::string& Name, int32_t Width, int32_t Height) {
        TwoColour(Width, Height)->SaveToFile(Dir.File(Name));
        return Dir.File(Name);
    }
    std::string SaveJpeg(const std::string& Name, int32_t Width, int32_t Height) {
        TJPEGImage jpeg;
        jpeg.Assign(*TwoColour(Width, Height));
        jpeg.SaveToFile(Dir.File(Name));
        return Dir.File(Name);
    }
};

} // namespace

TEST_F(TImageFixture, LoadsByExtensionIgnoringCase) {
    const std::string jpeg = SaveJpeg("Map.JPG", 40, 30);
    int progress = 0;
    Map.OnDataLoading = [&](TObject*, TProgressStage, uint8_t, bool, const TRect&,
                            const std::string&) { ++progress; };
    Map.SetSuppressPaint(true); // the view bitmap as loading sizes it, before a paint enlarges it
    Map.SetMapImgName(jpeg);
    EXPECT_EQ(Map.MapImgFile(), jpeg);
    EXPECT_EQ(Map.MapImgWidth(), 40);
    EXPECT_EQ(Map.MapImgHeight(), 30);
    EXPECT_GT(progress, 0);
    EXPECT_EQ(Map.AuxBitmap().Width(), 40);
    EXPECT_EQ(Map.AuxBitmap().Height(), 30);
    Map.SetSuppressPaint(false); // a paint enlarges it to the control, never below
    EXPECT_EQ(Map.AuxBitmap().Width(), 500);

    // An existing file of another type loads nothing: the bitmap stays, the name is taken.
    const std::string png = Dir.File("map.png");
    TwoColour(8, 8)->SaveToPNGFile(png);
    const uint64_t paints = Map.PaintCount();
    Map.SetMapImgName(png);
    EXPECT_EQ(Map.MapImgFile(), png);
    EXPECT_EQ(Map.MapImgWidth(), 40);
    EXPECT_EQ(Map.MapBitmap().Width(), 40);
    EXPECT_EQ(Map.TopLeft(), (TPoint{0, 0}));
    EXPECT_GT(Map.PaintCount(), paints);

    Map.SetMapImgName(SaveBmp("small.Bmp", 6, 4));
    EXPECT_EQ(Map.MapImgWidth(), 6);
    EXPECT_EQ(Map.MapBitmap().Canvas().Pixels(5, 0), 0xFF0000u);

    // A missing file empties the map; the bitmap is left alone.
    Map.SetMapImgName(Dir.File("missing.jpg"));
    EXPECT_EQ(Map.MapImgFile(), "");
    EXPECT_EQ(Map.MapImgWidth(), 0);
    EXPECT_EQ(Map.MapImgHeight(), 0);
    EXPECT_EQ(Map.MapBitmap().Width(), 6);
}

TEST_F(TImageFixture, FindsAnImageWhoseNameDiffersOnlyInCase) {
    // Calibration files store names in lower case; the image on disk may carry capitals.
    SaveJpeg("Alps.JPG", 16, 12);
    const std::string asStored = Dir.File("alps.jpg");
    Map.SetMapImgName(asStored);
    EXPECT_EQ(Map.MapImgFile(), asStored);
    EXPECT_EQ(Map.MapImgWidth(), 16);
    EXPECT_EQ(FindFileIgnoringCase(Dir.File("nothing.jpg")), "");
}

TEST_F(TImageFixture, RequestHandlerMaySubstituteTheFile) {
    const std::string real = SaveBmp("real.bmp", 12, 7);
    std::string asked;
    Map.OnMapImageRequest = [&](TObject* Sender, std::string& FileName) {
        EXPECT_EQ(Sender, &Map);
        asked = FileName;
        FileName = real;
    };
    Map.SetMapImgName("elsewhere/map.bmp");
    EXPECT_EQ(asked, "elsewhere/map.bmp");
    EXPECT_EQ(Map.MapImgFile(), "elsewhere/map.bmp");
    EXPECT_EQ(Map.MapImgWidth(), 12);
    EXPECT_EQ(Map.MapImgHeight(), 7);
}

TEST_F(TImageFixture, PixelLimitIsThreeMillion) {
    Map.SetMapBitMap(*TwoColour(2000, 1500));
    EXPECT_EQ(Map.MapImgFile(), "$unknown$");
    EXPECT_EQ(Map.MapImgWidth(), 2000);

    Map.SetMapImgName(SaveBmp("ok.bmp", 30, 20));
    const std::string big = SaveBmp("big.bmp", 2000, 1501);
    const uint64_t paints = Map.PaintCount();
    const std::string message =
        "Component \"GeoMap1\": Cannot use map image, maximum of 3000000 pixels exceeded (size "
        "of map is 2000 x 1501)";
    EXPECT_EQ(orvtest::MapErrorMessage([&] { Map.SetMapImgName(big); }), message);
    // The refused image is in the bitmap; name, size and view are those of the previous one.
    EXPECT_EQ(Map.MapBitmap().Height(), 1501);
    EXPECT_EQ(Map.MapImgFile(), Dir.File("ok.bmp"));
    EXPECT_EQ(Map.MapImgWidth(), 30);
    EXPECT_EQ(Map.MapImgHeight(), 20);
    EXPECT_EQ(Map.PaintCount(), paints);
    EXPECT_EQ(orvtest::MapErrorMessage([&] { Map.SetMapBitMap(*TwoColour(2000, 1501)); }), message);
    EXPECT_EQ(Map.MapImgFile(), Dir.File("ok.bmp"));
}

TEST_F(TImageFixture, SaveMapWritesImageAndCalibrationBesideTheName) {
    Map.SetMapBitMap(*TwoColour(64, 48));
    Map.SetCalibModel(cmEquiRect);
    Map.AddCalibPoint(47.0, 8.0, 0, 0);
    Map.AddCalibPoint(46.0, 8.0, 0, 47);
    Map.AddCalibPoint(46.0, 9.0, 63, 47);
    Map.SaveMap(Dir.File("area.bmp"), "area");
    EXPECT_EQ(Map.MapImgFile(), "area.jpg");
    ASSERT_TRUE(FileExists(Dir.File("area.jpg")));
    ASSERT_TRUE(FileExists(Dir.File("area.xml")));
    EXPECT_FALSE(FileExists(Dir.File("area.bmp")));

    // The saved pair loads again when the application points the map at the directory.
    TGeoMap loaded(nullptr);
    loaded.OnMapImageRequest = [&](TObject*, std::string& FileName) {
        FileName = Dir.File(FileName);
    };
    ASSERT_TRUE(loaded.LoadCalDataFromXML(Dir.File("area.xml"), "AREA"));
    EXPECT_EQ(loaded.MapImgFile(), "area.jpg");
    EXPECT_EQ(loaded.MapImgWidth(), 64);
    EXPECT_EQ(loaded.CalibData().NumCalQuads, 3);
    EXPECT_EQ(loaded.CalibModel(), cmEquiRect);

    // A failed save keeps the previous name.
    EXPECT_THROW(Map.SaveMap(Dir.File("no/such/dir/x.jpg"), "x"), EInOutError);
    EXPECT_EQ(Map.MapImgFile(), "area.jpg");
}

TEST_F(TImageFixture, RenameKeepsDirectoryAndExtension) {
    EXPECT_FALSE(Map.RenameMapImg("new")); // no image
    const std::string original = SaveBmp("old.bmp", 4, 4);
    Map.SetMapImgName(original);
    EXPECT_TRUE(Map.RenameMapImg("other dir/Fresh name.png"));
    EXPECT_EQ(Map.MapImgFile(), Dir.File("other_dir_Fresh_name.bmp"));
    EXPECT_TRUE(FileExists(Dir.File("other_dir_Fresh_name.bmp")));
    EXPECT_FALSE(FileExists(original));

    // Another file of the new name is not replaced; an empty name is refused.
    SaveBmp("taken.bmp", 2, 2);
    EXPECT_FALSE(Map.RenameMapImg("taken"));
    EXPECT_FALSE(Map.RenameMapImg(""));
    EXPECT_EQ(Map.MapImgFile(), Dir.File("other_dir_Fresh_name.bmp"));
}

TEST_F(TImageFixture, ResizeRoundsSizesAndCalibrationHalvesToEven) {
    Map.ResizeMap(0.5); // no image: nothing happens
    Map.ResizeMap(800);
    EXPECT_EQ(Map.MapImgWidth(), 0);

    Map.SetMapBitMap(*TwoColour(1001, 600));
    Map.SetCalibModel(cmEquiRect);
    Map.AddCalibPoint(47.0, 8.0, 101, 103);
    Map.AddCalibPoint(46.0, 8.0, 5, 599);
    Map.AddCalibPoint(46.0, 9.0, 1000, 7);
    Map.ResizeMap(0.5);
    EXPECT_EQ(Map.MapImgWidth(), 500); // 500.5 rounds to 500
    EXPECT_EQ(Map.MapImgHeight(), 300);
    EXPECT_EQ(Map.MapBitmap().Width(), 500);
    EXPECT_EQ(Map.AuxBitmap().Width(), 500);
    EXPECT_EQ(Map.MapImgFile(), "$unknown$");
    const TCalibData& d = Map.CalibData();
    EXPECT_EQ((TPoint{d.CalQuads[1].MapX, d.CalQuads[1].MapY}), (TPoint{50, 52}));
    EXPECT_EQ((TPoint{d.CalQuads[2].MapX, d.CalQuads[2].MapY}), (TPoint{2, 300}));
    EXPECT_EQ((TPoint{d.CalQuads[3].MapX, d.CalQuads[3].MapY}), (TPoint{500, 4}));
    int32_t x = 0, y = 0;
    EXPECT_TRUE(Map.CalcPixelCoords(46.0, 9.0, x, y)); // the fit follows the new pixels
    EXPECT_EQ(x, 500);

    Map.SetMapBitMap(*TwoColour(1000, 2000));
    Map.ResizeMap(800);
    EXPECT_EQ(Map.MapImgWidth(), 400);
    EXPECT_EQ(Map.MapImgHeight(), 800);
    Map.SetMapBitMap(*TwoColour(2000, 1000));
    Map.ResizeMap(800);
    EXPECT_EQ(Map.MapImgWidth(), 800);
    EXPECT_EQ(Map.MapImgHeight(), 400);
    // Nearest-pixel resampling keeps the two colours apart.
    Map.SetAntiAlias(false);
    Map.ResizeMap(2.0);
    EXPECT_EQ(Map.MapBitmap().Canvas().Pixels(799, 0), 0x0000FFu);
    EXPECT_EQ(Map.MapBitmap().Canvas().Pixels(800, 0), 0xFF0000u);
}

TEST_F(TImageFixture, MapFromCalibrationFileComesWithItsImage) {
    SaveBmp("terrain.bmp", 50, 40);
    {
        TTextFile file(Dir.File("terrain.xml"));
        file.Rewrite();
        TCalibData d;
        d.MapFName = "Terrain.BMP";
        WriteRawCalDataToOpenXMLFile(file, true, "t", d, cmBiquadraticPn);
        file.Close();
    }
    // The map name is read in lower case and handed to the request handler.
    Map.OnMapImageRequest = [&](TObject*, std::string& FileName) { FileName = Dir.File(FileName); };
    ASSERT_TRUE(Map.LoadCalDataFromXML(Dir.File("terrain.xml"), "t"));
    EXPECT_EQ(Map.MapImgFile(), "terrain.bmp");
    EXPECT_EQ(Map.MapImgWidth(), 50);
    EXPECT_EQ(Map.MapImgHeight(), 40);
}
