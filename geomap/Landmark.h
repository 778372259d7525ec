// Landmarks: the landmark record with its symbol and caption, the symbol kinds and their names,
// and the drawing of a symbol on a canvas.
#pragma once

#include "kits/core/Orv_orvbase.h"
#include "platform/graphics.h"
#include "platform/shortstring.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace orv {

enum TLandMarkElement : uint8_t {
    lmPlus = 0,
    lmSquare = 1,
    lmTriangle = 2,
    lmCircle = 3,
    lmArrowFrom = 4,
    lmArrowTo = 5,
    lmCrossBox = 6,
    lmSpade = 7,
    lmCross = 8,
    lmUserDef = 9,
};

// Display names of the symbol kinds, indexed by TLandMarkElement; the symbol files store these.
constexpr std::array<std::string_view, 10> LMTypeNames = {
    "Plus",    "Square",   "Triangle", "Circle", "ArrowFrom",
    "ArrowTo", "CrossBox", "Spade",    "Cross",  "User-Defined"};

// How a symbol looks.
struct TSymbolProperties {
    TLandMarkElement Kind = lmPlus;
    int32_t Size = 0;         // half size in pixels; for the arrows the length of the barbs
    TColor FGColor = 0;       // line colour
    TColor BGColor = 0;       // fill colour, or the halo of the two crosses
    bool Transparent = false; // outline only: no fill, no halo
    int32_t Direction = 0;    // degrees clockwise from straight up (triangle, arrows)
    int32_t Length = 0;       // shaft length of the arrows in pixels
    friend bool operator==(const TSymbolProperties&, const TSymbolProperties&) = default;
};

using TLMText = TShortString<80>;
using TLMIdentifier = TShortString<15>;

// How a caption looks and where it goes.
struct TLMTextProperties {
    TLMText Text;     // empty: no caption
    int32_t Size = 0; // font size in points
    std::string FontName;
    TFontStyles FontStyles = 0;
    TColor FGColor = 0;
    TColor BGColor = 0;
    bool Transparent = false; // no box behind the text
    int32_t dx = 0, dy = 0;   // offset of the reference point from the landmark, pixels
    int32_t Direction = 0;    // degrees counter-clockwise; 0 horizontal
    TAlignment HAlignment = taLeftJustify;
    TVerticalAlignment VAlignment = vaTop;
    friend bool operator==(const TLMTextProperties&, const TLMTextProperties&) = default;
};

struct TLandMark {
    double Latitude = 0;
    double Longitude = 0;
    double Altitude = 0;
    uint8_t ClassFlag = 0;
    int32_t Tag = 0;
    TSymbolProperties SymbolProps;
    TLMTextProperties Caption;
    TLMIdentifier Identifier;
    TDateTime Time = 0;
    friend bool operator==(const TLandMark&, const TLandMark&) = default;
};

enum TLandMarkAction : uint8_t { lmaAdd = 0, lmaRemove = 1 };

// Draws one symbol centred on (PosX, PosY). Sets the pen colour, the brush colour and (for the
// transparent circle) the brush style it needs and leaves them so; the pen width, style and mode
// stay as they are. lmUserDef draws nothing; a value outside the enumeration draws a small plus.
void DrawLandMarkSymbolOnCanvas(TCanvas& Canvas, int32_t PosX, int32_t PosY,
                                TLandMarkElement Element, TColor ColorFG, TColor ColorBG,
                                int32_t Size, int32_t Direction, int32_t Length, bool Transparent);

// Draws a landmark caption for a landmark at control pixel P: font and colours from the record,
// rotated by its direction through the font's logical description, placed by its offsets and
// alignments. The font and brush settings stay on the canvas afterwards.
void DrawLandMarkCaption(TCanvas& Canvas, TPoint P, const TLMTextProperties& Caption);

} // namespace orv
