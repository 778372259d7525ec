// A program built against the installed library.
#include "geobasics/Orv_geobasics.h"

#include <cstdio>
#include <string>

int main() {
    const std::string name(orv::GeoEllipsoidName[orv::gelWGS84]);
    std::printf("%s %.15g\n", name.c_str(), orv::RecipFlattening(orv::gelWGS84));
    return 0;
}
