// Custom controls and the standard widgets: surfaces and painting, panels, speed-button groups,
// the combo box's list and change event, and the clipboard.
#include "platform/buttons.h"
#include "platform/clipbrd.h"
#include "platform/extctrls.h"
#include "platform/forms.h"
#include "platform/stdctrls.h"

#include <gtest/gtest.h>

using namespace orv;

namespace {
// Counts Paint calls and fills the client area red, so tests can check both how often painting ran
// and that it reached the surface.
class TCounting : public TCustomControl {
public:
    using TCustomControl::TCustomControl;
    int Paints = 0;

protected:
    void Paint() override {
        ++Paints;
        Canvas().Brush().SetColor(clRed);
        Canvas().FillRect(ClientRect());
    }
};

// A full left click: the press carries the left-button state and the release carries no buttons
// held.
void ClickAt(TWinControl& Root, int32_t X, int32_t Y) {
    Root.HandleMouseDown(mbLeft, ssLeft, X, Y);
    Root.HandleMouseUp(mbLeft, 0, X, Y);
}
} // namespace

// The surface bitmap takes each new size at once. Invalidate only requests a paint, and repeated
// requests merge into the one paint that ProcessMessages delivers. Repaint paints at once.
TEST(CustomControl, SurfaceFollowsTheSizeAndInvalidatePaintsOnce) {
    TCounting c(nullptr);
    c.SetBounds(0, 0, 40, 30);
    EXPECT_EQ(c.Surface().Width(), 40);
    EXPECT_EQ(c.Surface().Height(), 30);
    Application->ProcessMessages(); // the resize asked for a paint
    EXPECT_EQ(c.Paints, 1);
    c.Invalidate();
    c.Invalidate();
    EXPECT_EQ(c.Paints, 1);
    Application->ProcessMessages();
    EXPECT_EQ(c.Paints, 2);
    c.Repaint();
    EXPECT_EQ(c.Paints, 3);
    EXPECT_EQ(c.Canvas().Pixels(39, 29), clRed);
    // Growing keeps the old content where it overlaps.
    c.SetBounds(0, 0, 50, 30);
    EXPECT_EQ(c.Canvas().Pixels(39, 29), clRed);
    EXPECT_EQ(c.Surface().Width(), 50);
}

// A paint request still pending when the control is deleted must not reach it.
TEST(CustomControl, DestroyingAnInvalidatedControlIsSafe) {
    auto* c = new TCounting(nullptr);
    c->Invalidate();
    delete c;
    Application->ProcessMessages();
}

// The default bevel is raised, with light top-left and dark bottom-right edges. Lowered swaps the
// colours.
TEST(Panel, PaintsBackgroundAndBevels) {
    TPanel panel(nullptr);
    panel.SetBounds(0, 0, 100, 33);
    panel.Repaint();
    EXPECT_EQ(panel.Canvas().Pixels(0, 0), clBtnHighlight); // raised: light top left
    EXPECT_EQ(panel.Canvas().Pixels(99, 32), clBtnShadow);  // dark bottom right
    EXPECT_EQ(panel.Canvas().Pixels(50, 16), clBtnFace);    // face
    panel.SetBevelOuter(bvLowered);
    panel.Repaint();
    EXPECT_EQ(panel.Canvas().Pixels(0, 0), clBtnShadow);
}

// Group 999 holds pointer and zoom, and other is alone in group 1. A click at x 40 hits zoom,
// which spans 32 to 58. OnClick must already see zoom down, pointer released, and the other group
// untouched.
TEST(SpeedButton, GroupsAreExclusiveAndDownChangesBeforeOnClick) {
    TPanel panel(nullptr);
    panel.SetBounds(0, 0, 200, 40);
    auto* pointer = new TSpeedButton(nullptr);
    pointer->SetBounds(3, 3, 26, 26);
    pointer->SetGroupIndex(999);
    pointer->SetParent(&panel);
    pointer->SetDown(true);
    auto* zoom = new TSpeedButton(nullptr);
    zoom->SetBounds(32, 3, 26, 26);
    zoom->SetGroupIndex(999);
    zoom->SetParent(&panel);
    auto* other = new TSpeedButton(nullptr); // another group
    other->SetBounds(60, 3, 26, 26);
    other->SetGroupIndex(1);
    other->SetParent(&panel);
    other->SetDown(true);

    bool downInHandler = false;
    zoom->OnClick = [&](TObject*) { downInHandler = zoom->Down(); };
    ClickAt(panel, 40, 10);
    EXPECT_TRUE(downInHandler);
    EXPECT_TRUE(zoom->Down());
    EXPECT_FALSE(pointer->Down());
    EXPECT_TRUE(other->Down());

    ClickAt(panel, 40, 10); // a down button of a group without AllowAllUp stays down
    EXPECT_TRUE(zoom->Down());
    // SetDown(false) on the only down button of its group has no effect. The group changes only
    // when another member goes down.
    zoom->SetDown(false);
    EXPECT_TRUE(zoom->Down());
    pointer->SetDown(true);
    EXPECT_FALSE(zoom->Down());

    // With group index 0, SetDown(true) has no effect.
    auto* plain = new TSpeedButton(nullptr); // group 0 never stays down
    plain->SetParent(&panel);
    plain->SetDown(true);
    EXPECT_FALSE(plain->Down());
}

// With NumGlyphs 2, the 40 x 20 bitmap is two 20 x 20 images: the first for normal, the second for
// disabled. Their bottom-left colour, lime, is transparent. Centred in 26 x 26 the glyph starts at
// (3, 3), so glyph pixel (10, 10) lands at (13, 13) and the lime pixel (2, 2) lands at (5, 5).
TEST(SpeedButton, DrawsItsGlyphWithTheTransparentColour) {
    TSpeedButton button(nullptr);
    button.SetBounds(0, 0, 26, 26);
    TBitmap glyph;
    glyph.SetPixelFormat(pf24bit);
    glyph.SetSize(40, 20);
    glyph.Canvas().Brush().SetColor(clLime); // bottom-left pixel: transparent
    glyph.Canvas().FillRect({0, 0, 40, 20});
    glyph.Canvas().Brush().SetColor(clBlue); // normal glyph: a blue square
    glyph.Canvas().FillRect({5, 5, 15, 15});
    glyph.Canvas().Brush().SetColor(clGray); // disabled glyph: a grey square
    glyph.Canvas().FillRect({25, 5, 35, 15});
    button.SetGlyph(glyph);
    button.SetNumGlyphs(2);
    button.Repaint();
    EXPECT_EQ(button.Canvas().Pixels(13, 13), clBlue);  // glyph centred at (3, 3)
    EXPECT_EQ(button.Canvas().Pixels(5, 5), clBtnFace); // transparent part shows the face
    button.SetEnabled(false);
    button.Repaint();
    EXPECT_EQ(button.Canvas().Pixels(13, 13), clGray);
}

// OnChange fires only for a pick from the open list, never for SetItemIndex. An index beyond the
// items gives -1.
TEST(ComboBox, ChangeOnlyOnTheUsersChoice) {
    TPanel root(nullptr);
    root.SetBounds(0, 0, 400, 300);
    auto* combo = new TComboBox(nullptr);
    combo->SetStyle(csDropDownList);
    combo->SetBounds(68, 5, 300, 21);
    combo->SetParent(&root);
    int changes = 0;
    combo->OnChange = [&](TObject*) { ++changes; };
    combo->SetItems({"World", "Europe", "Alps"});
    combo->SetItemIndex(1);
    EXPECT_EQ(combo->Text(), "Europe");
    EXPECT_EQ(changes, 0);
    combo->SetItemIndex(7);
    EXPECT_EQ(combo->ItemIndex(), -1);

    ClickAt(root, 100, 10); // opens the list below the box
    ASSERT_TRUE(combo->DroppedDown());
    // List rows are the text height plus 2. The list starts one pixel below the box bottom at 5 +
    // 21 = 26, so the y used here is the middle of the third row.
    const int32_t lineHeight = combo->Canvas().TextHeight("Wg") + 2;
    ClickAt(root, 100, 26 + 1 + 2 * lineHeight + lineHeight / 2); // the third line
    EXPECT_FALSE(combo->DroppedDown());
    EXPECT_EQ(combo->ItemIndex(), 2);
    EXPECT_EQ(combo->Text(), "Alps");
    EXPECT_EQ(changes, 1);

    ClickAt(root, 100, 10); // open, then a press elsewhere closes without a change
    ASSERT_TRUE(combo->DroppedDown());
    ClickAt(root, 10, 250);
    EXPECT_FALSE(combo->DroppedDown());
    EXPECT_EQ(changes, 1);
    ClickAt(root, 100, 10); // and a second press on the box closes it too
    ClickAt(root, 100, 10);
    EXPECT_FALSE(combo->DroppedDown());

    // Clearing the items resets both the index and the text.
    combo->ClearItems();
    EXPECT_EQ(combo->ItemIndex(), -1);
    EXPECT_EQ(combo->Text(), "");
}

// The open list counts as a second control of the root. Deleting the combo box removes both, and a
// later click on the root must not reach either.
TEST(ComboBox, DestroyingItWithTheListOpenIsSafe) {
    TPanel root(nullptr);
    root.SetBounds(0, 0, 400, 300);
    auto* combo = new TComboBox(nullptr);
    combo->SetParent(&root);
    combo->SetItems({"a", "b"});
    combo->SetDroppedDown(true);
    ASSERT_EQ(root.ControlCount(), 2);
    delete combo;
    EXPECT_EQ(root.ControlCount(), 0);
    ClickAt(root, 10, 10);
}

// Each Assign to the clipboard gives one change notice and stores a copy, so a later edit of the
// source does not show. After Clear, assigning from the clipboard raises EConvertError.
TEST(Clipboard, RoundTripAndChangeNotice) {
    int notices = 0;
    Clipboard()->OnChange = [&](const TClipboard&) { ++notices; };
    TBitmap source;
    source.SetPixelFormat(pf24bit);
    source.SetSize(4, 3);
    source.Canvas().SetPixels(2, 1, clRed);
    Clipboard()->Assign(source);
    EXPECT_TRUE(Clipboard()->HasFormat(CF_BITMAP));
    EXPECT_EQ(notices, 1);
    source.Canvas().SetPixels(2, 1, clBlue); // the clipboard holds a copy
    TBitmap back;
    back.Assign(*Clipboard());
    EXPECT_EQ(back.Width(), 4);
    EXPECT_EQ(back.Canvas().Pixels(2, 1), clRed);
    Clipboard()->Clear();
    EXPECT_FALSE(Clipboard()->HasFormat(CF_BITMAP));
    EXPECT_THROW(back.Assign(*Clipboard()), EConvertError);
    // Cleared because the handler captures a local that dies with this test.
    Clipboard()->OnChange = nullptr;
}
