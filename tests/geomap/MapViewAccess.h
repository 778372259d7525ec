// A map whose internal view operations tests may call: handing over an image, recording a view
// on the zoom stack and the zoom/pan event.
#pragma once

#include "geomap/Orv_geomap.h"

namespace orvtest {

class TViewMap : public orv::TGeoMap {
public:
    using orv::TGeoMap::CacheMagnification;
    using orv::TGeoMap::DoZoomPanEvent;
    using orv::TGeoMap::ImageCache;
    using orv::TGeoMap::TGeoMap;
    using orv::TGeoMap::UseMapImage;
    using orv::TGeoMap::ZoomStateOnStack;
    // Paints through the control's paint hook and counts it, as the platform does.
    void PaintNow() { Repaint(); }
};

// An image of Width x Height, every pixel (x, y) coloured so that its position can be read back:
// red = x mod 256, green = y mod 256, blue = 0x40.
inline void PositionImage(orv::TBitmap& Bitmap, int32_t Width, int32_t Height) {
    Bitmap.SetPixelFormat(orv::pf24bit);
    Bitmap.SetSize(Width, Height);
    for (int32_t y = 0; y < Height; ++y) {
        uint32_t* row = Bitmap.ScanLine(y);
        for (int32_t x = 0; x < Width; ++x)
            row[x] = (uint32_t(x & 0xFF) << 16) | (uint32_t(y & 0xFF) << 8) | 0x40;
    }
}

} // namespace orvtest
