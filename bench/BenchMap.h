// A map the benchmarks can hand an image to and paint at once.
#pragma once

#include "geomap/Orv_geomap.h"

namespace orvbench {

class TBenchMap : public orv::TGeoMap {
public:
    TBenchMap() : orv::TGeoMap(nullptr) {}
    using orv::TGeoMap::UseMapImage;
    void PaintNow() { Repaint(); }
};

} // namespace orvbench
