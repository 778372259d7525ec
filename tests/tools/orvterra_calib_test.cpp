// orvterra calib: the printed fields, the residuals of --check, and the exit codes.
#include "TempDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sys/wait.h>

namespace {

// Runs orvterra with Arguments; returns its exit status and its standard output.
int RunOrvterra(const std::string& Arguments, std::string& Output) {
    // Standard error is thrown away, so Output holds only what orvterra writes to standard output;
    // Arguments go into the shell command unquoted.
    const std::string command = std::string(ORVTERRA_PATH) + " " + Arguments + " 2>/dev/null";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr)
        return -1;
    Output.clear();
    char buffer[4096];
    // Reads until fread returns 0, at end of stream or on error, and appends each chunk, so output
    // longer than the 4096-byte buffer is kept whole.
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        Output.append(buffer, n);
    const int status = ::pclose(pipe);
    // A child that did not exit normally gives -1, which never matches the 0, 1 or 2 the test
    // expects.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

TEST(OrvterraCalib, PrintsFieldsResidualsAndExitCodes) {
    orvtest::TTempDir dir;
    const std::string file = dir.File("cal.xml");
    // Binary mode keeps the \r\n line ends exactly as written; the file holds two geomap elements,
    // with ids a and b.
    std::ofstream(file, std::ios::binary)
        << "<?xml version=\"1.0\"?>\r\n\r\n"
           "<geomap sig=\"VORODivor\" vers=\"1.0\" id=\"a\" model=\"parabolicip\">\r\n"
           "<calline type=\"parallel\" value=\"47.5\" npoints=\"3\">\r\n[10,12] [500,20] "
           "[990,35] \r\n</calline>\r\n</geomap>\r\n"
           "<geomap sig=\"VORODivor\" vers=\"1.0\" id=\"b\" model=\"equirect\" map=\"none.jpg\" "
           "caption=\"Alps\">\r\n<corners>\r\n[47.50000,8.00000] [46.50000,8.00000] "
           "[46.50000,9.50000] [47.50000,9.50000] \r\n</corners>\r\n"
           "<utmzone>32</utmzone>\r\n<utmsouth>TRUE</utmsouth>\r\n"
           "<calquads npoints=\"4\">\r\n[47.4,8.1,50,60] [46.6,8.2,70,940] [47.0,9.4,1400,500] "
           "[47.1,8.5,500,400] \r\n</calquads>\r\n</geomap>\r\n";
    std::string out;
    // Without --id the first geomap (id a) is printed, and the fields it lacks come out as empty
    // strings, zeros and FALSE.
    EXPECT_EQ(RunOrvterra("calib " + file, out), 0);
    EXPECT_EQ(out, "model: parabolicip\nmap: \ncaption: \n"
                   "corners: 0.00000,0.00000 0.00000,0.00000 0.00000,0.00000 0.00000,0.00000\n"
                   "resolution: 0.000\nutmzone: 0\nutmsouth: FALSE\nellipsoid: gelWGS84\n"
                   "calline: parallel 47.5 3 10,12 500,20 990,35\n");

    // The image is missing: the fit runs on a blank image covering the points. The fourth point
    // is the one off the plane through the other three.
    EXPECT_EQ(RunOrvterra("calib " + file + " --id B --check", out), 0);
    EXPECT_EQ(out, "model: equirect\nmap: none.jpg\ncaption: Alps\n"
                   "corners: 47.50000,8.00000 46.50000,8.00000 46.50000,9.50000 47.50000,9.50000\n"
                   "resolution: 0.000\nutmzone: 32\nutmsouth: TRUE\nellipsoid: gelWGS84\n"
                   "calquad: 47.40000 8.10000 50 60\ncalquad: 46.60000 8.20000 70 940\n"
                   "calquad: 47.00000 9.40000 1400 500\ncalquad: 47.10000 8.50000 500 400\n"
                   "residual: 1 19 4\nresidual: 2 9 2\nresidual: 3 11 2\nresidual: 4 -39 -7\n"
                   "quality: 22.825 4.272\n");

    // An id that no geomap has gives exit status 1 and no output, while a file that cannot be
    // opened gives 2.
    EXPECT_EQ(RunOrvterra("calib " + file + " --id c", out), 1);
    EXPECT_EQ(out, "");
    EXPECT_EQ(RunOrvterra("calib " + dir.File("missing.xml"), out), 2);
    // Rewrites the same file with a calline of type "x"; the test expects status 2 for it, like
    // the missing file.
    std::ofstream(file, std::ios::binary)
        << "<geomap sig=\"VORODivor\">\n<calline type=\"x\"></calline></geomap>\n";
    EXPECT_EQ(RunOrvterra("calib " + file, out), 2);
}
