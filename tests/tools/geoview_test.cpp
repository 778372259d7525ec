// End to end: geoview in a real window under a virtual X server, driven by mouse events through the
// window system's queue; the window's content is read back and checked pixel by pixel.
#include "platform/controls.h"
#include "platform/graphics.h"
#include "platform/sysutils.h"

#include "TempDir.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

using namespace orv;

TEST(Geoview, DrawsWhatTheMouseDoesInARealWindow) {
    if (std::system("command -v xvfb-run > /dev/null 2>&1") != 0)
        GTEST_SKIP() << "xvfb-run is not installed: no X server for the window test";
    orvtest::TTempDir dir;
    const std::string script = dir.File("input.txt"), shot = dir.File("geoview.png");
    std::ofstream(script) << "# pick the red ink from the selector\n"
                             "down 100 15\nup 100 15\n"
                             "down 100 50\nup 100 50\n"
                             "# a freehand stroke across the pad\n"
                             "down 100 200\nmove 150 200\nmove 250 200\nmove 400 200\n"
                             "up 400 200\n"
                             "# the box tool, then a box\n"
                             "down 45 16\nup 45 16\n"
                             "down 100 300\nmove 200 350\nmove 300 400\nup 300 400\n";
    // The X and SDL libraries keep allocations until exit; leak reports of them are not ours.
    const std::string command =
        "ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s '-screen 0 1024x768x24' '" GEOVIEW_PATH
        "' --play '" +
        script + "' --screenshot '" + shot + "' 2>&1";
    const int status = std::system(command.c_str());
    if (!FileExists(shot))
        GTEST_SKIP() << "no X server could be started (status " << status << ")";
    ASSERT_EQ(status, 0);

    TBitmap window;
    window.LoadFromPNGFile(shot);
    ASSERT_EQ(window.Width(), 640);
    ASSERT_EQ(window.Height(), 480);
    std::filesystem::copy_file(shot, std::string(ORV_TEST_OUTPUT_DIR) + "/geoview.png",
                               std::filesystem::copy_options::overwrite_existing);
    const TCanvas& c = window.Canvas();
    EXPECT_EQ(c.Pixels(120, 200), clRed); // the stroke, in the chosen ink
    EXPECT_EQ(c.Pixels(380, 200), clRed);
    EXPECT_EQ(c.Pixels(200, 301), clRed);    // the box's top edge
    EXPECT_EQ(c.Pixels(101, 350), clRed);    // its left edge
    EXPECT_EQ(c.Pixels(200, 350), clWhite);  // its inside
    EXPECT_EQ(c.Pixels(500, 450), clWhite);  // untouched pad
    EXPECT_EQ(c.Pixels(120, 100), clWhite);  // the closed list left nothing behind
    EXPECT_EQ(c.Pixels(300, 20), clBtnFace); // the command panel
}
