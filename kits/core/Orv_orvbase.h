// Base kit: the exception base class, the small enumerations and records shared by the units, the
// event types, and the globals through which long computations report progress and are stopped.
#pragma once

#include "platform/classes.h"
#include "platform/color.h"
#include "platform/geometry.h"
#include "platform/sysutils.h"

#include <cstdint>
#include <functional>

namespace orv {

// Base of the exception classes of the library's units; carries a message text.
class EORVError : public Exception {
public:
    using Exception::Exception;
};

// Frame styles of DrawFrame. Ordinal 1 is the default of the map control.
enum TFrameStyle : uint8_t {
    frsNone = 0,    // nothing is drawn
    frsLowered = 1, // a sunken 3-D bevel of two lines on each side
    frsRaised = 2,  // a raised 3-D bevel of two lines on each side
    frsSingle = 3,  // a single line in the fourth colour
    frsDouble = 4,  // a line in the fourth colour inside one in the fifth
};

class TCanvas;

// Draws a frame of Style on the rectangle whose outermost pixels are the columns Left and Right and
// the rows Top and Bottom (all inclusive); it lies inside them. The colours, as 3-D frames use
// them: ColorWhite the highlight, ColorSilver the light face, ColorGray the shadow, ColorBlack the
// dark shadow and single line, ColorOuter the outer line of frsDouble. The canvas's pen and brush
// are left as they were.
//   frsLowered: outer ring gray at top and left, white at bottom and right; inner ring black at
//               top and left, silver at bottom and right (the top-right and bottom-left corners
//               belong to the bottom and right edges).
//   frsRaised:  outer ring silver / black, inner ring white / gray, in the same way.
void DrawFrame(TCanvas& Canvas, TFrameStyle Style, int32_t Left, int32_t Top, int32_t Right,
               int32_t Bottom, TColor ColorWhite, TColor ColorSilver, TColor ColorGray,
               TColor ColorBlack, TColor ColorOuter);

// Text forms of angles (see DegreeToStr).
enum TDegreeFormat : uint8_t {
    dgfDecimal = 0,   // 47.50000°
    dgfDegMin = 1,    // 47°30.000'
    dgfDegMinSec = 2, // 47°30'00.00"
};

// Language of month and day names in date texts.
enum TLanguage : uint8_t { lanEnglish = 0, lanGerman = 1 };

// Vertical alignment of a text on its reference point.
enum TVerticalAlignment : uint8_t { vaTop = 0, vaMiddle = 1, vaBottom = 2 };

// What the map does with the mouse.
enum TMouseActMode : uint8_t {
    mamNone = 0,
    mamPan = 1,
    mamPanHoriz = 2,
    mamPanVert = 3,
    mamRubberBand = 5,
    mamZoomWindow = 7,
    mamZoomDrag = 9,
    mamSelectRect = 16,
    mamDrawTrace = 17,
};

enum TZoomState : uint8_t { zsNone = 0, zsBoxDrag = 1 };
enum TMouseBoxState : uint8_t { mbsIdle = 0, mbsArmed = 1, mbsDragging = 2, mbsDone = 3 };

// A point with flags and a colour (the map's mouse trace).
struct TColoredPoint {
    double X = 0;
    double Y = 0;
    uint16_t Flags = 0;
    TColor Color = 0;
};

// Four doubles; the callers say how they read them.
struct TRectDouble {
    double Left = 0;
    double Top = 0;
    double Right = 0;
    double Bottom = 0;
};

// Event types.
using TOnPercentDoneEvent = std::function<void(TObject* Sender, int Percent)>;
using TZoomPanEvent = std::function<void(TObject* Sender)>;
using TOnRubberBandActionEvent = std::function<void(TObject* Sender, TPoint Point)>;
// Kind 1: the values are longitude and latitude; kind 0: map-image pixels.
using TSelectRectEvent =
    std::function<void(TObject* Sender, int Kind, double X1, double Y1, double X2, double Y2)>;

// Progress and abort of long computations, read and written synchronously on the caller's thread:
// a computation adds 1 to ProcStat per step, then calls MathFeedBackProc (when set) with the new
// count, then stops with a failure when AbortMathProc is true.
extern double ProcStat;
extern std::function<void(double)> MathFeedBackProc;
extern bool AbortMathProc;

} // namespace orv
