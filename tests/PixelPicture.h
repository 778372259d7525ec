// Pixel pictures for graphics tests: a bitmap's pixels as rows of characters, one character per
// colour, so that expected drawings read as small pictures in the test source.
#pragma once

#include "platform/graphics.h"

#include <map>
#include <string>
#include <vector>

namespace orvtest {

// Rows of the rectangle (Left, Top, Right, Bottom exclusive) of Bitmap; a colour missing from
// Legend shows as '?'.
inline std::vector<std::string> Picture(const orv::TBitmap& Bitmap,
                                        const std::map<orv::TColor, char>& Legend,
                                        orv::TRect Area = {}) {
    if (Area.Right == 0 && Area.Bottom == 0)
        Area = orv::Rect(0, 0, Bitmap.Width(), Bitmap.Height());
    std::vector<std::string> rows;
    for (int32_t y = Area.Top; y < Area.Bottom; ++y) {
        std::string row;
        for (int32_t x = Area.Left; x < Area.Right; ++x) {
            auto it = Legend.find(Bitmap.Canvas().Pixels(x, y));
            row += it == Legend.end() ? '?' : it->second;
        }
        rows.push_back(row);
    }
    return rows;
}

// A bitmap of Width x Height filled with Color.
inline void Clear(orv::TBitmap& Bitmap, int32_t Width, int32_t Height, orv::TColor Color) {
    Bitmap.SetSize(Width, Height);
    orv::TBrush saved;
    saved.Assign(Bitmap.Canvas().Brush());
    Bitmap.Canvas().Brush().SetColor(Color);
    Bitmap.Canvas().Brush().SetStyle(orv::bsSolid);
    Bitmap.Canvas().FillRect(orv::Rect(0, 0, Width, Height));
    Bitmap.Canvas().Brush().Assign(saved);
}

// Where picture tests write the PNG files a person looks at.
inline std::string OutputFile(const std::string& Name) {
    return std::string(ORV_TEST_OUTPUT_DIR) + "/" + Name;
}

} // namespace orvtest
