// Fuzz target for the landmark file reader: any input must read without crashing, reading outside
// a buffer or allocating beyond what the input can describe, and what was read must write and
// read back as as many landmarks.
#include "ScratchFile.h"
#include "geomap/Orv_geomap.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    const std::string name = orvfuzz::WriteScratchFile("fuzz_landmarks", Data, Size);
    orv::TGeoMap map(nullptr);
    map.SetSuppressPaint(true);
    if (!map.LoadLandMarks(name, ""))
        return 0;
    const int32_t n = map.NumLandMarks();
    if (n < 0 || static_cast<size_t>(n) > Size)
        __builtin_trap();
    if (!(map.LandMarkData(n + 1) == map.LandMarkDefault()))
        __builtin_trap();
    map.SaveLandmarks(name, "");
    orv::TGeoMap again(nullptr);
    again.SetSuppressPaint(true);
    if (!again.LoadLandMarks(name, "") || again.NumLandMarks() != n)
        __builtin_trap();
    return 0;
}
