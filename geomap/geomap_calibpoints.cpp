// TGeoMap: collecting, removing, restoring and clearing calibration points and graticule lines,
// the model, the UTM zone and hemisphere, and the calibration file name. Every change refits the
// model and repaints.
#include "geomap/Orv_geomap.h"

namespace orv {

namespace {
constexpr std::string_view kAddUnsupported =
    "current calibration model does not support this version of AddCalibPoint";
constexpr std::string_view kRemoveUnsupported =
    "current calibration model does not support this version of RemoveCalibPoint";

// These are the four models whose quads hold latitude and longitude; cmUTM quads hold northing and
// easting, and cmParabolicIp uses graticule lines instead.
bool IsLatLongModel(TCalibModel M) {
    return M == cmBiquadraticPn || M == cmConicConformal || M == cmMillerCylindrical ||
           M == cmEquiRect;
}

// Removes point Index of line LineIndex (the line's last point takes its place) and, when the line
// is left empty, the line itself (the last line takes its place).
void RemoveLinePoint(TCalibData& Data, int32_t LineIndex, int32_t Index) {
    TCalibLine& line = Data.CalLines[LineIndex];
    // Swap removal: the last point moves into the gap, so point order is not kept.
    line.CalPoints[Index] = line.CalPoints[line.NumPoints];
    --line.NumPoints;
    if (line.NumPoints == 0) {
        Data.CalLines[LineIndex] = Data.CalLines[Data.NumCalLines];
        --Data.NumCalLines;
    }
}

int64_t SquaredDistance(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2) {
    // Both values are widened before subtracting, so the difference of two int32 coordinates
    // cannot overflow.
    const int64_t dx = static_cast<int64_t>(X1) - X2, dy = static_cast<int64_t>(Y1) - Y2;
    return dx * dx + dy * dy;
}
} // namespace

void TGeoMap::Refit() {
    // The fit comes first because the corners and resolution are computed through the freshly
    // fitted model.
    FitCalibModel();
    CalcExtentsAndResolution();
}

void TGeoMap::FitCalibModel() {
    switch (FCalib.CalibModel) {
    case cmBiquadraticPn:
        FCalib.CalcBiquadraticCalibration();
        break;
    case cmConicConformal:
        FCalib.CalcConicCalibration(FMapImgWidth, FMapImgHeight);
        break;
    case cmMillerCylindrical:
        FCalib.CalcMillerCylCalibration();
        break;
    case cmEquiRect:
    // UTM uses the affine equirectangular fit, applied to the northing and easting its quads
    // store; cmParabolicIp is fitted through RecalcGratMat instead.
    case cmUTM:
        FCalib.CalcEquiRectCalibration();
        break;
    default:
        break;
    }
}

void TGeoMap::CalcExtentsAndResolution() {
    FCalib.CalcExtentsAndResolution(GrafBmp->Width(), GrafBmp->Height());
}

bool TGeoMap::AddCalibPoint(TGratLineKind GratLineKind, double LineValue, int32_t PixPosX,
                            int32_t PixPosY) {
    if (FCalib.CalibModel != cmParabolicIp)
        RaiseError(kAddUnsupported);
    TCalibData& d = FCalib.CalibData;
    // Finds the first line of the same kind with an exactly equal value; if there is none and room
    // is left, a new empty line is appended.
    int32_t found = 0;
    for (int32_t i = 1; i <= d.NumCalLines && found == 0; ++i)
        if (d.CalLines[i].LineType == GratLineKind && d.CalLines[i].LineValue == LineValue)
            found = i;
    if (found == 0 && d.NumCalLines < kMaxCalLines) {
        found = ++d.NumCalLines;
        TCalibLine& line = d.CalLines[found];
        line.LineType = GratLineKind;
        line.LineValue = LineValue;
        line.NumPoints = 0;
    }
    bool stored = false;
    // The point is stored only if a line was found or created and that line has room. The table is
    // rebuilt, the model refitted and the view repainted either way.
    if (found != 0 && d.CalLines[found].NumPoints < kMaxLinePoints) {
        TCalibLine& line = d.CalLines[found];
        line.CalPoints[++line.NumPoints] = {PixPosX, PixPosY};
        stored = true;
    }
    FCalib.RecalcGratMat();
    Refit();
    DoRepaint();
    return stored;
}

bool TGeoMap::AddCalibPoint(double Latit, double Longit, int32_t PixPosX, int32_t PixPosY) {
    if (!IsLatLongModel(FCalib.CalibModel))
        RaiseError(kAddUnsupported);
    TCalibData& d = FCalib.CalibData;
    bool stored = false;
    // When the quad list is full nothing is refitted, but the view still repaints and false is
    // returned.
    if (d.NumCalQuads < kMaxCalQuads) {
        d.CalQuads[++d.NumCalQuads] = {Latit, Longit, PixPosX, PixPosY};
        Refit();
        stored = true;
    }
    DoRepaint();
    return stored;
}

bool TGeoMap::AddCalibPoint(double Northing, double Easting, int32_t Zone, THemisphere Hemisphere,
                            int32_t PixPosX, int32_t PixPosY) {
    if (FCalib.CalibModel != cmUTM)
        RaiseError(kAddUnsupported);
    TCalibData& d = FCalib.CalibData;
    // The zone and hemisphere must equal the stored ones. After ClearCalibData the zone is -1, so
    // SetUTMZone must set it before a point in zones 1 to 60 can be added.
    if (Zone != d.UTMZone || (Hemisphere == hemiSouth) != d.UTMSouth)
        RaiseError("UTM zone parameter changed");
    bool stored = false;
    if (d.NumCalQuads < kMaxCalQuads) {
        // The northing goes into the Latitude slot and the easting into the Longitude slot.
        d.CalQuads[++d.NumCalQuads] = {Northing, Easting, PixPosX, PixPosY};
        d.UTMZone = Zone;
        d.UTMSouth = Hemisphere == hemiSouth;
        Refit();
        stored = true;
    }
    DoRepaint();
    return stored;
}

bool TGeoMap::RemoveCalibPoint(TGratLineKind GratLineKind, double LineValue, int32_t PixPosX,
                               int32_t PixPosY) {
    if (FCalib.CalibModel != cmParabolicIp)
        RaiseError(kRemoveUnsupported);
    TCalibData& d = FCalib.CalibData;
    bool removed = false;
    for (int32_t i = 1; i <= d.NumCalLines; ++i) {
        const TCalibLine& line = d.CalLines[i];
        if (line.LineType != GratLineKind || line.LineValue != LineValue)
            continue;
        for (int32_t p = 1; p <= line.NumPoints; ++p)
            if (line.CalPoints[p] == TPoint{PixPosX, PixPosY}) {
                // RemoveLinePoint may also move the last line into slot i, which does no harm
                // because the search stops here. This overload records nothing for
                // RestoreLastDeletedCalPoint.
                RemoveLinePoint(d, i, p);
                removed = true;
                break;
            }
        break; // only the first line of that kind and value is searched
    }
    FCalib.RecalcGratMat();
    Refit();
    DoRepaint();
    return removed;
}

bool TGeoMap::RemoveCalibPoint(int32_t PixPosX, int32_t PixPosY) {
    TCalibData& d = FCalib.CalibData;
    bool removed = false;
    // Removes the point nearest the given pixel by squared distance; the first candidate is taken
    // unconditionally, and ties keep the earliest.
    if (FCalib.CalibModel == cmParabolicIp) {
        int32_t bestLine = 0, bestPoint = 0;
        int64_t best = 0;
        for (int32_t i = 1; i <= d.NumCalLines; ++i)
            for (int32_t p = 1; p <= d.CalLines[i].NumPoints; ++p) {
                const TPoint& pt = d.CalLines[i].CalPoints[p];
                const int64_t dist = SquaredDistance(pt.X, pt.Y, PixPosX, PixPosY);
                if (bestLine == 0 || dist < best) {
                    best = dist;
                    bestLine = i;
                    bestPoint = p;
                }
            }
        if (bestLine != 0) {
            const TCalibLine& line = d.CalLines[bestLine];
            // Only one removed point is remembered for each kind; every removal overwrites it and
            // sets the restore flag.
            FParaIpOops.LineType = line.LineType;
            FParaIpOops.LineValue = line.LineValue;
            FParaIpOops.CalPoints[1] = line.CalPoints[bestPoint];
            FRestoreParaIpOK = true;
            RemoveLinePoint(d, bestLine, bestPoint);
            removed = true;
        }
    } else if (FCalib.CalibModel != cmUndefined) {
        int32_t bestQuad = 0;
        int64_t best = 0;
        for (int32_t i = 1; i <= d.NumCalQuads; ++i) {
            const int64_t dist =
                SquaredDistance(d.CalQuads[i].MapX, d.CalQuads[i].MapY, PixPosX, PixPosY);
            if (bestQuad == 0 || dist < best) {
                best = dist;
                bestQuad = i;
            }
        }
        if (bestQuad != 0) {
            FBiQuadOops = d.CalQuads[bestQuad];
            FRestoreBiQuadOK = true;
            // Swap removal again: the last quad fills the gap.
            d.CalQuads[bestQuad] = d.CalQuads[d.NumCalQuads];
            --d.NumCalQuads;
            removed = true;
        }
    }
    FCalib.RecalcGratMat();
    Refit();
    DoRepaint();
    return removed;
}

void TGeoMap::RestoreLastDeletedCalPoint() {
    const TCalibModel model = FCalib.CalibModel;
    // Restores through AddCalibPoint, so an emptied line is recreated and the model refitted, and
    // clearing the flag makes a second call do nothing. The branch follows the current model, not
    // the model the point was removed under.
    if (model == cmParabolicIp && FRestoreParaIpOK) {
        AddCalibPoint(FParaIpOops.LineType, FParaIpOops.LineValue, FParaIpOops.CalPoints[1].X,
                      FParaIpOops.CalPoints[1].Y);
        FRestoreParaIpOK = false;
    } else if (IsLatLongModel(model) && FRestoreBiQuadOK) {
        AddCalibPoint(FBiQuadOops.Latitude, FBiQuadOops.Longitude, FBiQuadOops.MapX,
                      FBiQuadOops.MapY);
        FRestoreBiQuadOK = false;
    } else if (model == cmUTM && FRestoreBiQuadOK) {
        // The remembered point holds a northing and an easting: add it back in the stored zone.
        AddCalibPoint(FBiQuadOops.Latitude, FBiQuadOops.Longitude, FCalib.CalibData.UTMZone,
                      UTMHemisphere(), FBiQuadOops.MapX, FBiQuadOops.MapY);
        FRestoreBiQuadOK = false;
    }
}

void TGeoMap::ClearCalibData() {
    TCalibData& d = FCalib.CalibData;
    d.NumCalLines = 0;
    // Every line slot is emptied, not only the first NumCalLines.
    for (TCalibLine& line : d.CalLines)
        line.NumPoints = 0;
    d.Corners.Fill({});
    d.Resolution = 0;
    // -1 lies outside the 1 to 60 range that SetUTMZone accepts, so no zone is set until one is
    // chosen.
    d.UTMZone = -1;
    d.UTMSouth = false;
    d.Ellipsoid = gelWGS84;
    d.CalQuads.Fill({});
    d.NumCalQuads = 0;
    FCalib.ClearFitted(); // the graticule table and the polynomial parameters
    DoRepaint();
}

void TGeoMap::RecalcCalibration() {
    FCalib.RecalcGratMat();
    Refit();
    DoRepaint();
}

void TGeoMap::SetCalibModel(TCalibModel Value) {
    // The existing points are refitted under the new model straight away.
    FCalib.CalibModel = Value;
    RecalcCalibration();
}

void TGeoMap::SetUTMZone(int32_t Value) {
    // Values outside 1 to 60 are ignored, and the zone keeps its value.
    if (Value >= 1 && Value <= 60)
        FCalib.CalibData.UTMZone = Value;
}

THemisphere TGeoMap::UTMHemisphere() const {
    return FCalib.CalibData.UTMSouth ? hemiSouth : hemiNorth;
}

void TGeoMap::SetUTMHemisphere(THemisphere Value) {
    FCalib.CalibData.UTMSouth = Value == hemiSouth;
}

void TGeoMap::SetCalDatName(const std::string& Value) {
    // Only an existing file is loaded; otherwise the image name and size are cleared while
    // FCalDatName keeps its old value.
    if (FileExists(Value)) {
        FCalDatName = Value;
        LoadCalDataFromXML(Value, "");
    } else {
        FMapImgName.clear();
        FMapImgWidth = 0;
        FMapImgHeight = 0;
    }
    DoRepaint();
}

} // namespace orv
