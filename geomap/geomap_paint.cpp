// TGeoMap: painting. The view is composed on the off-screen bitmap AuxBmp and copied to the
// control's canvas; the composition of the layers is not built yet, so Paint shows AuxBmp as it is.
#include "geomap/Orv_geomap.h"

namespace orv {

void TGeoMap::Paint() {
    if (FSuppressPaint)
        return;
    Canvas().Draw(0, 0, *AuxBmp);
}

} // namespace orv
