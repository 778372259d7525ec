// The message of the EORVGeoMapError an action raises, for tests that assert error texts.
#pragma once

#include "geomap/Orv_geomap.h"

#include <string>

namespace orvtest {

template <typename F> std::string MapErrorMessage(F&& Action) {
    try {
        Action();
    } catch (const orv::EORVGeoMapError& e) {
        return e.Message();
    }
    return "(nothing raised)";
}

} // namespace orvtest
