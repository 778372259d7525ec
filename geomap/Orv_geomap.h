// The map unit: TGeoMap, a control that shows a raster map calibrated to geographic coordinates,
// with its calibration records, landmarks and the free functions of the unit.
//
// The class is one public interface whose members are defined in several files by concern:
//   geomap_object.cpp      construction, destruction, Assign, Clear, simple property setters
//   geomap_calibpoints.cpp calibration points and graticule lines, model, UTM zone
//   geomap_paint.cpp       painting: composition of the view, the scaled-image cache
//   geomap_viewport.cpp    TopLeft, Magnification, centring, fitting and the zoom history
//   geomap_layers.cpp      the layers drawn over the image (graticule, landmarks, mouse trace)
//   calibfile_read.cpp, calibfile_write.cpp  calibration files
//   geomap_image.cpp       loading, saving, renaming and resampling the map image
// The calibration mathematics lives in TGeoMapCalibration (GeoMapCalibration.h), which the map
// keeps as a value.
#pragma once

#include "geomap/GeoMapCalibration.h"
#include "geomap/Landmark.h"
#include "geomap/SymbolRepository.h"
#include "kits/core/Orv_orvbase.h"
#include "platform/controls.h"
#include "platform/graphics.h"
#include "platform/textfile.h"

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace orv {

class TXMLTextSource;

// Raised by the map unit; messages of the control name it (Component "NAME": text).
class EORVGeoMapError : public EORVError {
public:
    using EORVError::EORVError;
};

// What the graticule layer draws.
enum TShowGrat : uint8_t {
    sgNone = 0,
    sgPoints = 1, // calibration point markers
    sgLines = 2,  // graticule lines
    sgPointsAndLines = 3,
    sgUTMGrid = 4,
    sgPointsAndUTMGrid = 5,
};

// One view of the zoom history; all three fields zero is an empty slot.
struct TgmZoomStackEntry {
    int32_t Left = 0; // TopLeft.X of the view
    int32_t Top = 0;  // TopLeft.Y
    double MagF = 0;  // magnification
    friend bool operator==(const TgmZoomStackEntry&, const TgmZoomStackEntry&) = default;
};

// Event types of the map.
using TRenderEvent = std::function<void(TObject* Sender, TCanvas& Canvas)>;
using TDrawLandMarkEvent = std::function<void(TObject* Sender, bool& Handled, TCanvas& Canvas,
                                              TPoint APoint, TLandMark LandMarkData)>;
using TLandMarkActionEvent = std::function<void(TObject* Sender, bool& Allowed,
                                                TLandMarkAction Action, TLandMark LandMarkData)>;
using TMapImgRequestEvent = std::function<void(TObject* Sender, std::string& FileName)>;
using TOnDrawMapDataEvent =
    std::function<void(TObject* Sender, TCanvas& MapCanvas, double LatLow, double LongLow,
                       double LatHigh, double LongHigh, int32_t Wid, int32_t Hgt)>;

constexpr int32_t kZoomStackSize = 16;
constexpr int32_t kMouseTraceSize = 5000;

class TGeoMap : public TCustomControl {
public:
    // A new map is 500 x 400 pixels, shows no image, model cmUndefined.
    explicit TGeoMap(TComponent* AOwner);
    ~TGeoMap() override;
    const char* ClassName() const override { return "TGeoMap"; }

    // Copies everything but the mouse trace, the event handlers and the control's own size,
    // position, alignment and parent from another map; anything else goes to the persistent base.
    // Does not repaint.
    void Assign(const TPersistent& Source) override;
    void AssignTo(TPersistent& Dest) const override;
    // Empties the calibration, the model, map and caption names, the mouse trace and the image
    // name and size; landmarks, the bitmap and the view stay. Repaints.
    void Clear();

    // ---- Appearance (each setter repaints unless said otherwise) ----
    bool AntiAlias() const { return FAntiAlias; }
    void SetAntiAlias(bool Value);
    double CacheMagLimit() const { return FCacheMagLimit; }
    // Clamped to 0..2/3; repaints only when Magnification is below 2/3.
    void SetCacheMagLimit(double Value);
    TColor ColorBackGnd() const { return FColorBakGnd; }
    void SetColorBakGnd(TColor Value);
    TColor ColorGraticule() const { return FColorGratLine; }
    void SetColorGratLine(TColor Value);
    TColor ColorCalibPoints() const { return FColorGratPoints; }
    void SetColorGratPoints(TColor Value);
    TColor ColorFrame() const { return FFrameColor; }
    void SetColorFrame(TColor Value);
    const std::string& EmptyMsg() const { return FEmptyMsg; }
    void SetEmptyMsg(const std::string& Value);
    TFrameStyle FrameStyle() const { return FFrameStyle; }
    void SetFrameStyle(TFrameStyle Value); // repaints only when the value changes
    TShowGrat ShowGraticule() const { return FShowGrat; }
    void SetShowGrat(TShowGrat Value); // repaints only when the value changes
    double GratLineDist() const { return FGratLineDist; }
    void SetGratLineDist(double Value); // clamped to 0..60 degrees
    int32_t UTMGridDist() const { return FUTMGridDist; }
    void SetUTMGridDist(int32_t Value); // clamped to 0..10000000 metres
    // The map's own caption, CalibData.Caption; setting it does not repaint.
    const std::string& Caption() const { return FCalib.CalibData.Caption; }
    void SetMapCaption(const std::string& Value) { FCalib.CalibData.Caption = Value; }

    // ---- Calibration ----
    TCalibModel CalibModel() const { return FCalib.CalibModel; }
    // Stores any model and recalculates (the points are kept and read under the new model).
    void SetCalibModel(TCalibModel Value);
    // The calibration record; writing it does not refit (call RecalcCalibration).
    const TCalibData& CalibData() const { return FCalib.CalibData; }
    void SetCalibData(const TCalibData& Value) { FCalib.CalibData = Value; }
    int32_t UTMZone() const { return FCalib.CalibData.UTMZone; }
    void SetUTMZone(int32_t Value); // 1..60; other values are ignored
    THemisphere UTMHemisphere() const;
    void SetUTMHemisphere(THemisphere Value);
    const std::string& CalibDataFile() const { return FCalDatName; }
    void SetCalDatName(const std::string& Value);

    // Graticule point (cmParabolicIp only).
    bool AddCalibPoint(TGratLineKind GratLineKind, double LineValue, int32_t PixPosX,
                       int32_t PixPosY);
    // Calibration point in latitude and longitude (cmBiquadraticPn, cmConicConformal,
    // cmMillerCylindrical, cmEquiRect).
    bool AddCalibPoint(double Latit, double Longit, int32_t PixPosX, int32_t PixPosY);
    // Calibration point in UTM northing and easting (cmUTM); Zone and Hemisphere must equal the
    // stored ones.
    bool AddCalibPoint(double Northing, double Easting, int32_t Zone, THemisphere Hemisphere,
                       int32_t PixPosX, int32_t PixPosY);
    bool RemoveCalibPoint(TGratLineKind GratLineKind, double LineValue, int32_t PixPosX,
                          int32_t PixPosY);
    // Removes the point nearest to the pixel (no distance limit) and remembers it for
    // RestoreLastDeletedCalPoint.
    bool RemoveCalibPoint(int32_t PixPosX, int32_t PixPosY);
    // Adds the point removed last by the nearest-point removal again (at the end). Under cmUTM
    // the point is added with the stored zone and hemisphere.
    void RestoreLastDeletedCalPoint();
    void ClearCalibData();
    void RecalcCalibration();

    // Fits (normally run by the operations above and by the calibration file reader).
    bool RecalcGratMat() { return FCalib.RecalcGratMat(); }
    void CalcEquiRectCalibration() { FCalib.CalcEquiRectCalibration(); }
    void CalcBiquadraticCalibration() { FCalib.CalcBiquadraticCalibration(); }
    void CalcMillerCylCalibration() { FCalib.CalcMillerCylCalibration(); }
    void CalcConicCalibration() { FCalib.CalcConicCalibration(FMapImgWidth, FMapImgHeight); }
    void CalcExtentsAndResolution();
    void CalibQuality(double& QualX, double& QualY) const { FCalib.CalibQuality(QualX, QualY); }
    // The fitted state (model parameters and graticule table), read-only.
    const TGeoMapCalibration& Calibration() const { return FCalib; }

    // Conversions between map-image pixels and positions (see TGeoMapCalibration).
    double CalcLatitude(int32_t X, int32_t Y, bool& Valid) const {
        return FCalib.CalcLatitude(X, Y, Valid);
    }
    double CalcLatitude(TPoint APoint, bool& Valid) const {
        return FCalib.CalcLatitude(APoint.X, APoint.Y, Valid);
    }
    double CalcLongitude(int32_t X, int32_t Y, bool& Valid) const {
        return FCalib.CalcLongitude(X, Y, Valid);
    }
    double CalcLongitude(TPoint APoint, bool& Valid) const {
        return FCalib.CalcLongitude(APoint.X, APoint.Y, Valid);
    }
    bool CalcPixelCoords(double Lat, double Long, int32_t& X, int32_t& Y) const {
        return FCalib.CalcPixelCoords(Lat, Long, X, Y);
    }
    bool CalcPixelCoordsUTM(double Northing, double Easting, int32_t& X, int32_t& Y) const {
        return FCalib.CalcPixelCoordsUTM(Northing, Easting, X, Y);
    }
    int32_t CalcUTMyFromNorthingX(double Northing, int32_t X) const {
        return FCalib.CalcUTMyFromNorthingX(Northing, X);
    }
    int32_t CalcUTMxFromEastingY(double Easting, int32_t Y) const {
        return FCalib.CalcUTMxFromEastingY(Easting, Y);
    }
    bool IsPositionWithinMap(double Latit, double Longit) const {
        return FCalib.IsPositionWithinMap(Latit, Longit);
    }

    // ---- Map image ----
    const std::string& MapImgFile() const { return FMapImgName; }
    int32_t MapImgWidth() const { return FMapImgWidth; }
    int32_t MapImgHeight() const { return FMapImgHeight; }
    TBitmap& MapBitmap() { return *GrafBmp; }

    // ---- Calibration files and the map image (loading, saving, resampling) ----
    // Writes the calibration (after computing the corners and the resolution, and recording
    // MapImgFile as its map name) as the data set DataID.
    void WriteCalDataToOpenXMLFile(TTextFile& TxtFile, bool WithHeader, const std::string& DataID);
    void SaveCalDataAsXML(const std::string& FileName, const std::string& DataID);
    void SaveCalDataAsXML(TStream& OutStream, const std::string& DataID);
    // Read the data set DataID (empty: the first) into the map: model, lines, points, corners,
    // resolution, UTM parameters; load the map image named in it and fit. False when the data set
    // is not there (the file forms: also when the file cannot be opened).
    bool ReadCalDataFromOpenXMLFile(TTextFile& TxtFile, const std::string& DataID);
    bool LoadCalDataFromXML(const std::string& FName, const std::string& DataID);
    bool LoadCalDataFromXML(TStream& InStream, const std::string& DataID);

    // Loads a JPEG or BMP file (after OnMapImageRequest may substitute the file actually read);
    // a missing file empties the map. Images above 3000000 pixels raise EORVGeoMapError.
    void SetMapImgName(const std::string& Value);
    // Copies a bitmap in as the map image, named "$unknown$".
    void SetMapBitMap(const TBitmap& Value);
    // Writes the image as NAME.jpg and the calibration as NAME.xml beside FileName.
    void SaveMap(const std::string& FileName, const std::string& DataID);
    // Renames the image file within its directory, keeping its extension; false when there is no
    // image file, the name is empty, another file has that name or the system refused.
    bool RenameMapImg(const std::string& Name);
    // Resamples the image (halftone when AntiAlias) and scales the calibration pixels along;
    // nothing happens without an image.
    void ResizeMap(double Magnification);
    void ResizeMap(int32_t LongerEdgeLength);

private:
    bool ReadCalDataIntern(TXMLTextSource& Source, const std::string& DataID);
    void PrepareCalDataForWriting();
    void CheckMapPixelLimit() const;
    // Records a newly loaded GrafBmp: name, size, the view bitmap, TopLeft; repaints.
    void TakeOverMapImage(const std::string& Name);
    // The fit of the current model (without the corners and the resolution).
    void FitCalibModel();

public:
    // ---- View ----
    double Magnification() const { return FMagnify; }
    TPoint TopLeft() const { return FTopLeft; }
    bool SuppressPaint() const { return FSuppressPaint; }
    bool ConfinePanToMapImage() const { return FConfinePan; }
    // True exactly when MouseAction is mamPan; setting it selects mamPan or mamNone.
    bool AllowPan() const { return FMouseAction == mamPan; }
    void SetAllowPan(bool Value) { FMouseAction = Value ? mamPan : mamNone; }
    // Empties the zoom history and records the current view (0, 0, 1.0 in a new map) in slot 1.
    void ClearZoomHistory();

    // ---- Landmarks ----
    int32_t NumLandMarks() const { return FNumLandMarks; }
    const TLandMark& LandMarkDefault() const { return FDefaultLM; }
    void SetLandMarkDefault(const TLandMark& Value) { FDefaultLM = Value; }
    int32_t HighLightLandMark() const { return FHighLM; }
    int32_t LMRandomDisplayThreshold() const { return FLMRandSampleLimit; }
    // Visibility of landmark class i (0..255); other classes read as false.
    bool LMClassVisible(int32_t i) const;

    // ---- Landmark collection ----
    // Landmarks are numbered 1..NumLandMarks. Every change repaints; OnLandMarkAction may veto
    // each landmark added or removed (it is asked with Allowed preset to true). A ClassFlag of
    // type int32_t is a class filter: -1 (or any value outside 0..255) means every class.
    // Fields not given come from LandMarkDefault.
    void AddLandMark(double Lat, double Long, double Altitude);
    void AddLandMark(double Lat, double Long, double Altitude, const std::string& Identifier,
                     TDateTime Time);
    void AddLandMark(double Lat, double Long, double Altitude, const std::string& CaptionText,
                     int32_t CaptionSize, TColor CaptionColor);
    void AddLandMark(double Lat, double Long, double Altitude, const std::string& Identifier,
                     TDateTime Time, const std::string& CaptionText, int32_t CaptionSize,
                     TColor CaptionColor);
    void AddLandMark(double Lat, double Long, double Altitude, TLandMarkElement Element,
                     uint8_t ClassFlag, const std::string& Identifier, TDateTime Time, int32_t Tag,
                     TColor ColorFG, TColor ColorBG, int32_t Size, bool Transparent,
                     int32_t Direction, int32_t Length);
    // The nearest landmark of the class (plain degrees, no latitude scaling; the lower number on
    // ties), 0 when none.
    int32_t FindLandMark(double Lat, double Long, int32_t ClassFlag) const;
    // Single removals move the last landmark into the gap; they return the removed number or 0.
    int32_t RemoveLandMark(int32_t LmIndex);
    int32_t RemoveLandMark(double Lat, double Long, int32_t ClassFlag);
    // Area removals (strictly inside the radius or the rectangle) return the count removed.
    // Landmarks below the first gap keep their numbers; gaps are filled from the top end.
    int32_t RemoveLandMark(double Lat, double Long, int32_t ClassFlag, double Radius);
    // Rect: Left = western, Top = northern, Right = eastern, Bottom = southern bound.
    int32_t RemoveLandMark(const TRectDouble& Rect, int32_t ClassFlag);
    void RemoveAllLandMarks(uint8_t ClassFlag);
    // Removes everything without asking OnLandMarkAction; the highlight number stays.
    void RemoveAllLandMarks();
    void RemoveLastLandMark();
    // A copy of landmark i; LandMarkDefault when i is not a landmark number.
    TLandMark LandMarkData(int32_t i) const;
    // Replaces landmark i and repaints; nothing happens for other numbers.
    void SetLandMarkData(int32_t i, const TLandMark& LandMark);
    void SetClassVisibility(uint8_t i, bool Value);
    // Numbers outside 0..NumLandMarks become 0.
    void SetHighLM(int32_t Value);
    void SetHighLightProperties(TColor ColorFG, TColor ColorBG, bool Transparent);
    // Values of 1000 or less are ignored.
    void SetRandSampleLimit(int32_t Value);

    // ---- Landmark files ----
    // Reads the landmark section DataID (empty: the first) from the current line on; the
    // landmarks found replace all others. Landmark elements of later sections are read too, up
    // to the end of the file or of a calibration section. False, with the landmarks untouched,
    // when no such section follows. Does not repaint.
    bool ReadLandMarksFromOpenXMLFile(TTextFile& TextFile, const std::string& DataID);
    // As above from a named file, then repaints; false when the file cannot be opened.
    bool LoadLandMarks(const std::string& FName, const std::string& DataID);
    // Writes every landmark as one section (the XML declaration first when WithHeader).
    void WriteLandMarksToOpenXMLFile(TTextFile& TextFile, bool WithHeader,
                                     const std::string& DataID) const;
    void SaveLandmarks(const std::string& FileName, const std::string& DataID) const;

private:
    // Appends a landmark, growing the store by a thousand at 1001, 2001, ... (no event, no
    // repaint).
    void StoreNewLandMark(const TLandMark& LandMark);
    // Asks OnLandMarkAction, appends when allowed and repaints.
    void AddLandMarkIfAllowed(const TLandMark& LandMark);
    bool RemovalAllowed(const TLandMark& LandMark);
    // Removes landmark k, moving the last one into its place.
    void RemoveSingle(int32_t k);
    // Asks for each landmark matching Candidate and removes the allowed ones together.
    template <typename F> int32_t RemoveMatching(F&& Candidate);
    // Empties the store back to a thousand elements.
    void ResetLandMarkStore();
    // The store operations that keep FLandMarks and FSpots alike (indices from 0).
    void ResizeLandMarkStore(size_t Size);
    void PutLandMark(size_t Index, const TLandMark& LandMark);
    void MoveLandMark(size_t To, size_t From);
    // The closing step of every removal: a reset when the collection is empty, then a repaint.
    void FinishRemoval();

protected:
    // The length of the landmark store (at least 1000, grown in thousands).
    size_t LandMarkCapacity() const { return FLandMarks.size(); }

public:
    // ---- Mouse ----
    TMouseActMode MouseAction() const { return FMouseAction; }
    void SetMouseAction(TMouseActMode Value) { FMouseAction = Value; }
    TZoomState ZoomState() const { return FZoomState; }
    TColor MouseTraceColor() const { return FColorMTrace; }
    void SetMouseTraceColor(TColor Value) { FColorMTrace = Value; }
    bool MouseTraceInvert() const { return FMTraceInvert; }
    void SetMouseTraceInvert(bool Value) { FMTraceInvert = Value; }
    int32_t NumMTracePoints() const { return FNumMTrace; }
    int32_t LastClickPosX() const { return FLastMClickPosX; }
    int32_t LastClickPosY() const { return FLastMClickPosY; }
    int32_t LastMousePosX() const { return FLastMMousePosX; }
    int32_t LastMousePosY() const { return FLastMMousePosY; }

    // ---- Events ----
    TProgressEvent OnDataLoading;
    TRenderEvent OnDataRendered;
    TRenderEvent OnBeforeRenderData;
    TDrawLandMarkEvent OnDrawLandmark;
    TMapImgRequestEvent OnMapImageRequest;
    TLandMarkActionEvent OnLandMarkAction;
    TZoomPanEvent OnZoomPan;
    TOnRubberBandActionEvent OnBeginRubberBand;
    TOnRubberBandActionEvent OnContinueRubberBand;
    TOnRubberBandActionEvent OnEndRubberBand;
    TSelectRectEvent OnSelectRect;

    // The off-screen bitmap on which every view is composed.
    const TBitmap& AuxBitmap() const { return *AuxBmp; }

    // ---- Viewport, zoom and pan ----
    // Control pixel (cx, cy) shows map-image pixel (TopLeft.X + cx / Magnification,
    // TopLeft.Y + cy / Magnification).
    static constexpr double kMinMagnification = 1.0 / 1000.0;
    static constexpr double kMaxMagnification = 1000.0;
    // Stores the point as it is (no confinement); repaints.
    void SetTopLeft(TPoint Value);
    // Clamped to kMinMagnification..kMaxMagnification (NaN becomes the minimum); TopLeft stays,
    // so the view scales about the control's top-left corner. Repaints.
    void SetMagnification(double Value);
    // True confines the window to the image at once (PanMapToFillWindow); does not repaint.
    void SetConfinePan(bool Value);
    // While true, Paint draws nothing; setting it back to false repaints once.
    void SetSuppressPaint(bool Value);
    TPoint ControlToMapImage(const TPoint& APoint) const;
    TPoint MapImageToControl(const TPoint& APoint) const;
    // Centres the window on a map-image pixel, then confines it to the image; repaints.
    void BringMapPixelToCenter(TPoint APoint);
    // Centres the window on a position, clamped to the map bitmap; repaints. Nothing happens when
    // the position has no pixel.
    void BringLocationToCenter(double Latitude, double Longitude);
    // Moves TopLeft so that the window lies inside the image as far as it can; no repaint.
    void PanMapToFillWindow();
    // Shows the whole image at TopLeft (0, 0); does nothing while no image is loaded. Repaints.
    void ZoomFitPage();
    // The recorded view StackIx (0 the latest, -1 the one before, down to -15); other indexes
    // and empty slots give an all-zero entry.
    TgmZoomStackEntry ZoomStack(int32_t StackIx) const;
    // Returns to a recorded view (see ZoomStack); invalid indexes and empty slots are ignored.
    // Repaints.
    void ZoomHistory(int32_t Index);

protected:
    // Composes the view on the off-screen bitmap AuxBmp and copies it to the control's canvas.
    // Does nothing while SuppressPaint is set.
    void Paint() override;
    // Paints at once (the map repaints synchronously after every change it makes).
    void DoRepaint() { Repaint(); }

    // ---- Viewport and rendering internals ----
    // Records the current view in the next slot of the zoom ring (not while loading).
    void ZoomStateOnStack();
    // Raises OnZoomPan.
    void DoZoomPanEvent();
    // Composes the whole view on AuxBmp.
    void ConstructInternalMapImg();
    // Scales the whole image by Magnification into FImgCache.
    void RebuildImageCache();
    // The visible part of the image onto (0, 0, Width, Height), from the cache when it was made
    // for Magnification, else stretched from the image.
    void DrawMapImage(TCanvas& Canvas);
    // The bitmap the view copies from (the scaled-image cache when it fits the magnification, the
    // map image otherwise) and the rectangle of it that the view shows.
    const TBitmap& MapImageSource(TRect& Source) const;
    // True when the map image fills every pixel of the view.
    bool MapImageCoversView() const;
    // SetMapBitMap under a name of the caller's choosing: copies Image (within the pixel limit),
    // names it Name, sizes the view bitmap to it, invalidates the scaled-image cache, moves TopLeft
    // to (0, 0) and repaints.
    void UseMapImage(const TBitmap& Image, const std::string& Name);
    // Layers composed over the image; each draws on AuxBmp's canvas in control pixels.
    void DrawGraticuleLayer(TCanvas& Canvas);
    void DrawLandMarkLayer(TCanvas& Canvas);
    void DrawHighLightLandMark(TCanvas& Canvas);
    // The control pixel of a landmark; false when its position has no map pixel.
    bool LandMarkControlPixel(double Latitude, double Longitude, TPoint& P) const;
    // Inside the drawn view: 1 <= X < Width and 1 <= Y < Height.
    bool InsideView(TPoint P) const;
    // Raises OnDrawLandmark; true when the handler drew the landmark itself.
    bool OfferLandMark(TCanvas& Canvas, TPoint P, const TLandMark& LandMark);
    // The probability with which each landmark is drawn: below 1 only when more landmarks of
    // visible classes lie in view than LMRandomDisplayThreshold.
    double LandMarkSampleProbability() const;
    // Asks for a landmark record ahead of the layer's passes (no effect beyond the last).
    void DrawMouseTrace(TBitmap& Bitmap, int32_t X, int32_t Y);
    // The scaled-image cache and the magnification it was made for (0 when invalid).
    const TBitmap& ImageCache() const { return *FImgCache; }
    double CacheMagnification() const { return FCacheMag; }

private:
    // Raises EORVGeoMapError with this map's name.
    [[noreturn]] void RaiseError(std::string_view Text) const;
    // The fit of the current model, then the corners and the resolution.
    void Refit();

    std::unique_ptr<TBitmap> AuxBmp;    // the composed view
    std::unique_ptr<TBitmap> FImgCache; // the map image scaled to FCacheMag
    double FCacheMag = 0;
    bool FCacheAA = true;
    double FCacheMagLimit = 2.0 / 3.0;
    int32_t FNumLandMarks = 0;
    std::vector<TLandMark> FLandMarks;
    // The position and class of each landmark beside its record: the layer's passes over the whole
    // collection read only these, a few bytes per landmark rather than a whole record. Kept the
    // size of FLandMarks by the store operations below.
    struct TLandMarkSpot {
        double Latitude = 0;
        double Longitude = 0;
        uint8_t ClassFlag = 0;
    };
    std::vector<TLandMarkSpot> FSpots;
    TLandMark FDefaultLM;
    TColor FColorBakGnd = 0xC0C0C0;
    TFrameStyle FFrameStyle = frsLowered;
    TColor FFrameColor = 0x000000;
    TColor FColorGratLine = 0xFF0000;
    TColor FColorGratPoints = 0x0000FF;
    TColor FColBlackLine = 0x000000;
    TColor FColGrayLine = 0x808080;
    TColor FColWhiteLine = 0xFFFFFF;
    std::string FEmptyMsg = "GeoMap: empty";
    bool FLButtonWasDown = false;
    std::array<bool, 256> FLMClassVisible{};
    int32_t FLMRandSampleLimit = 20000;
    std::string FMapImgName;
    int32_t FMapImgWidth = 0, FMapImgHeight = 0;
    double FMagnify = 1.0;
    TZoomState FZoomState = zsNone;
    TMouseBoxState FMouseBoxState = mbsIdle;
    int32_t FMouseBoxX1 = 0, FMouseBoxX2 = 0, FMouseBoxY1 = 0, FMouseBoxY2 = 0;
    std::vector<TColoredPoint> FMTrace;
    int32_t FNumMTrace = 0;
    TColor FColorMTrace = 0xFFFFFF;
    bool FMTraceInvert = true;
    int32_t FWindOldCornerX = 0, FWindOldCornerY = 0, FWindAnchorX = 0, FWindAnchorY = 0;
    TShowGrat FShowGrat = sgNone;
    TPoint FTopLeft{0, 0};
    TCalQuad FBiQuadOops;
    TCalibLine FParaIpOops;
    bool FRestoreBiQuadOK = false, FRestoreParaIpOK = false;
    bool FSuppressPaint = false;
    bool FConfinePan = true;
    TMouseActMode FMouseAction = mamPan;
    bool FRubberBandOn = false, FSelectRectOn = false;
    int32_t FRubberBAnchorX = 0, FRubberBAnchorY = 0, FRubberBandOldX = 0, FRubberBandOldY = 0;
    bool FAntiAlias = true;
    double FGratLineDist = 0;
    int32_t FUTMGridDist = 0;
    TGeoMapCalibration FCalib; // FCalibModel, FCalibData, FGratMat and the model parameters
    int32_t FHighLM = 0;
    TColor FHighLMColFG = 0xFF0000;
    TColor FHighLMColBG = 0x00FFFF;
    bool FHighLMTrans = false;
    int32_t FTopLeftXAnchor = 0, FTopLeftYAnchor = 0;
    std::array<TgmZoomStackEntry, kZoomStackSize> FZoomStack{};
    int32_t FZStackPoi = 2;
    std::string FCalDatName;
    int32_t MouseAnchorX = 0, MouseAnchorY = 0;
    int32_t FLastMClickPosX = 0, FLastMClickPosY = 0, FLastMMousePosX = 0, FLastMMousePosY = 0;
    std::unique_ptr<TBitmap> GrafBmp; // the map image at full resolution
};

// ---- Calibration files without a map ----

// Writes one calibration data set to an open text file (the XML declaration first when
// WithHeader).
void WriteRawCalDataToOpenXMLFile(TTextFile& TxtFile, bool WithHeader, const std::string& DataID,
                                  const TCalibData& CalData, TCalibModel Model);
// Reads the data set DataID (empty: the first) into a record: the graticule lines are replaced,
// the other fields only where the data set holds them. False when the file cannot be opened, the
// stream is null or the data set is not there.
bool ParseCalibData(const std::string& FName, const std::string& DataID, TCalibData& CalData,
                    TCalibModel& CalModel);
bool ParseCalibData(TStream* InStream, const std::string& DataID, TCalibData& CalData,
                    TCalibModel& CalModel);

} // namespace orv
