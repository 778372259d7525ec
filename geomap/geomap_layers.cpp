// TGeoMap: the layers drawn over the map image. The graticule, the landmarks with their highlight
// and the mouse trace draw nothing yet; the renderer already calls them in their places.
#include "geomap/Orv_geomap.h"

namespace orv {

void TGeoMap::DrawGraticuleLayer(TCanvas& /*Canvas*/) {}

void TGeoMap::DrawLandMarkLayer(TCanvas& /*Canvas*/) {}

void TGeoMap::DrawHighLightLandMark(TCanvas& /*Canvas*/) {}

void TGeoMap::DrawMouseTrace(TBitmap& /*Bitmap*/, int32_t /*X*/, int32_t /*Y*/) {}

} // namespace orv
