// The free functions of the database unit: clearing records, a town's location, the size of a
// data block, and latitudes and longitudes as text.
#include "geodb/GeoDBInternal.h"

#include "kits/num/Orv_math1.h"

#include <algorithm>

namespace orv {

void ClearGdbData(TgdbData &Data) {
    const int32_t numPoints = Data.NumPoints;
    Data = TgdbData{};
    Data.Date = Now();
    Data.NumPoints = numPoints;
}

void ClearMetaInfo(TMetaInfo &Info) {
    Info = TMetaInfo{};
}

TSCoords ExtractLocation(const TgdbData &Data) {
    return {Data.LatLow, Data.LongLow};
}

int64_t GdbDataBlockSize(const TgdbData &Data) {
    if (IsPointListKind(Data.ItemKind))
        return std::max<int64_t>(Data.NumPoints, 0) * kSCoordsSize;
    if (Data.ItemKind == gitBLOB)
        return kMetaInfoSize + std::max<int64_t>(Data.Size(), 0);
    return 0;
}

std::string GeoLatitude(double Latitude, TDegreeFormat Format, int Decimals) {
    const double value = std::clamp(Latitude, -90.0, 90.0);
    return DegreeToStr(std::abs(value), Format, Decimals) + (value < 0 ? " S" : " N");
}

std::string GeoLongitude(double Longitude, TDegreeFormat Format, int Decimals) {
    const double value = std::clamp(Longitude, -180.0, 180.0);
    return DegreeToStr(std::abs(value), Format, Decimals) + (value < 0 ? " W" : " E");
}

} // namespace orv
