// TPanel: a container control that paints its background, bevels and caption.
#pragma once

#include "platform/controls.h"

#include <string>

namespace orv {

enum TBevelCut : uint8_t { bvNone = 0, bvLowered = 1, bvRaised = 2 };

class TPanel : public TCustomControl {
public:
    explicit TPanel(TComponent* AOwner); // 185 x 41, raised outer bevel of width 1
    const char* ClassName() const override { return "TPanel"; }

    const std::string& Caption() const { return FCaption; }
    void SetCaption(const std::string& Value);
    TBevelCut BevelOuter() const { return FBevelOuter; }
    void SetBevelOuter(TBevelCut Value);
    TBevelCut BevelInner() const { return FBevelInner; }
    void SetBevelInner(TBevelCut Value);
    int32_t BevelWidth() const { return FBevelWidth; }
    void SetBevelWidth(int32_t Value);

protected:
    // Background in Color, then the outer and the inner bevel, then the caption centred.
    void Paint() override;

private:
    std::string FCaption;
    TBevelCut FBevelOuter = bvRaised;
    TBevelCut FBevelInner = bvNone;
    int32_t FBevelWidth = 1;
};

// Draws a bevel of Width pixels just inside R (light top and left edges for a raised bevel, dark
// ones for a lowered one) and shrinks R by it.
void DrawBevel(TCanvas& Canvas, TRect& R, TBevelCut Cut, int32_t Width);

} // namespace orv
