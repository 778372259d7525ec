// A program built against the installed library.
#include "geobasics/Orv_geobasics.h"
#include "platform/graphics.h"

#include <cstdio>
#include <string>

int main() {
    const std::string name(orv::GeoEllipsoidName[orv::gelWGS84]);
    std::printf("%s %.15g\n", name.c_str(), orv::RecipFlattening(orv::gelWGS84));
    // The graphics of the platform layer work from the installed package too.
    orv::TBitmap bitmap;
    bitmap.SetSize(4, 4);
    bitmap.Canvas().MoveTo(0, 1);
    bitmap.Canvas().LineTo(4, 1);
    return bitmap.Canvas().Pixels(3, 1) == orv::clBlack ? 0 : 1;
}
