// The map unit: calibration records and the calibration engine (the map control builds on them).
#pragma once

#include "geomap/GeoMapCalibration.h"
