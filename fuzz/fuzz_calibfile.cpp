// Fuzz target for the calibration file readers: any input must either read or raise
// EORVGeoMapError, both into a map and into a bare record, never crash, read outside a buffer or
// leave a count beyond the record's capacity.
#include "geomap/Orv_geomap.h"

#include <cstddef>
#include <cstdint>

namespace {

void CheckCapacities(const orv::TCalibData& Data) {
    if (Data.NumCalLines < 0 || Data.NumCalLines > orv::kMaxCalLines ||
        Data.NumCalQuads > orv::kMaxCalQuads)
        __builtin_trap();
    for (int i = 1; i <= Data.NumCalLines; ++i)
        if (Data.CalLines[i].NumPoints < 0 || Data.CalLines[i].NumPoints > orv::kMaxLinePoints)
            __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    orv::TMemoryStream stream;
    if (Size > 0)
        stream.WriteBuffer(Data, static_cast<int64_t>(Size));

    orv::TCalibData record;
    orv::TCalibModel model = orv::cmUndefined;
    stream.SetPosition(0);
    try {
        orv::ParseCalibData(&stream, "", record, model);
    } catch (const orv::EORVGeoMapError&) {
    }
    CheckCapacities(record);

    orv::TGeoMap map(nullptr);
    // The input names a map image; never let it reach the file system.
    map.OnMapImageRequest = [](orv::TObject*, std::string& FileName) { FileName.clear(); };
    stream.SetPosition(0);
    try {
        map.LoadCalDataFromXML(stream, "");
    } catch (const orv::EORVGeoMapError&) {
    }
    CheckCapacities(map.CalibData());
    return 0;
}
