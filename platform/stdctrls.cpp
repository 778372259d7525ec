// TComboBox and its drop-down list.
#include "platform/stdctrls.h"

#include "platform/extctrls.h"

#include <algorithm>

namespace orv {

// The open list of a combo box, a child of the root window above everything else.
class TComboDropList : public TCustomControl {
public:
    // The list has no owner: the combo creates it in SetDroppedDown and deletes it in CloseList.
    // Line FFirst sits in the top row, and rows are FLineHeight tall below a 1-pixel border.
    TComboDropList(TComboBox& Combo, int32_t FirstLine, int32_t LineHeight)
        : TCustomControl(nullptr), FCombo(Combo), FFirst(FirstLine), FLineHeight(LineHeight) {
        SetColor(clWhite);
    }
    const char* ClassName() const override { return "TComboDropList"; }

protected:
    void MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override {
        TCustomControl::MouseUp(Button, Shift, X, Y);
        if (Button != mbLeft || X < 0 || X >= Width() || Y < 1 || Y >= Height() - 1)
            return;
        const int32_t line = FFirst + (Y - 1) / FLineHeight;
        if (line < static_cast<int32_t>(FCombo.FItems.size()))
            FCombo.Pick(line); // destroys this list
    }
    void Paint() override {
        TCanvas& c = Canvas();
        c.Brush().SetStyle(bsSolid);
        c.Brush().SetColor(Color());
        c.FillRect(ClientRect());
        c.Pen().SetColor(clBlack);
        c.Brush().SetStyle(bsClear);
        c.Rectangle(0, 0, Width(), Height());
        // Rows start 1 pixel below the top and stop before the bottom border or after the last
        // item.
        for (int32_t i = 0; 1 + i * FLineHeight < Height() - 1; ++i) {
            const int32_t line = FFirst + i;
            if (line >= static_cast<int32_t>(FCombo.FItems.size()))
                break;
            const int32_t y = 1 + i * FLineHeight;
            if (line == FCombo.FItemIndex) {
                c.Brush().SetStyle(bsSolid);
                c.Brush().SetColor(0xD77800); // selection highlight
                c.FillRect({1, y, Width() - 1, y + FLineHeight});
                c.Font().SetColor(clWhite);
            } else {
                c.Font().SetColor(clBlack);
            }
            c.Brush().SetStyle(bsClear);
            c.TextOut(4, y + 1, FCombo.FItems[static_cast<size_t>(line)]);
        }
        c.Brush().SetStyle(bsSolid);
    }

private:
    TComboBox& FCombo;
    int32_t FFirst;
    int32_t FLineHeight;
};

TComboBox::TComboBox(TComponent* AOwner) : TCustomControl(AOwner) {
    SetColor(clWhite);
    SetBounds(0, 0, 145, 21);
}

TComboBox::~TComboBox() {
    // The open list holds a reference to this combo, so it is closed and deleted first.
    CloseList();
}

void TComboBox::SetItems(std::vector<std::string> Value) {
    // The list is closed first, because it reads FItems by index and its first line may lie past
    // the new items.
    CloseList();
    FItems = std::move(Value);
    FItemIndex = -1;
    Invalidate();
}

void TComboBox::AddItem(const std::string& Text) {
    FItems.push_back(Text);
    Invalidate();
}

void TComboBox::ClearItems() {
    SetItems({});
}

void TComboBox::SetItemIndex(int32_t Value) {
    if (Value < 0 || Value >= static_cast<int32_t>(FItems.size()))
        Value = -1;
    FItemIndex = Value;
    Invalidate();
}

std::string TComboBox::Text() const {
    return FItemIndex >= 0 ? FItems[static_cast<size_t>(FItemIndex)] : std::string();
}

void TComboBox::SetDroppedDown(bool Value) {
    if (Value == DroppedDown())
        return;
    if (!Value) {
        CloseList();
        return;
    }
    TWinControl* root = this;
    while (root->Parent() != nullptr)
        root = root->Parent();
    // An unparented combo or an empty list leaves DroppedDown false.
    if (root == this || FItems.empty())
        return; // a list needs a window to open on
    // The height is at least 1, so the division in the list's MouseUp never divides by zero.
    const int32_t lineHeight = std::max(Canvas().TextHeight("Wg") + 2, 1);
    const auto count = static_cast<int32_t>(FItems.size());
    const int32_t shown = std::min(count, FDropDownCount);
    // The clamp range is never empty, since 1 <= shown <= count. With 20 items, 8 shown and
    // ItemIndex 15, the list starts at 12 and ends at the last item. ItemIndex -1 starts it at 0.
    const int32_t first = std::clamp(FItemIndex, 0, count - shown);
    FList = new TComboDropList(*this, first, lineHeight);
    const TPoint origin = ClientToScreen({0, Height()});
    // The list sits below the box, as wide as it, and tall enough for the shown rows plus two
    // border pixels.
    FList->SetBounds(origin.X, origin.Y, Width(), shown * lineHeight + 2);
    FList->SetParent(root);
    FList->Invalidate();
    root->ShowPopup(FList, this, [this] { CloseList(); });
}

void TComboBox::CloseList() {
    if (FList == nullptr)
        return;
    // FList is cleared before HidePopup and delete. A CloseList reached again meanwhile, such as
    // through the ShowPopup callback, then returns at the check instead of deleting twice.
    TComboDropList* list = FList;
    FList = nullptr;
    if (list->Parent() != nullptr)
        list->Parent()->HidePopup(list);
    delete list;
    Invalidate();
}

void TComboBox::Pick(int32_t Index) {
    // The list is deleted first and OnChange runs last, so the handler sees the new index with the
    // list closed.
    CloseList();
    FItemIndex = Index;
    Invalidate();
    if (OnChange)
        OnChange(this);
}

void TComboBox::MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
    if (Button == mbLeft && Enabled())
        SetDroppedDown(!DroppedDown());
    TCustomControl::MouseDown(Button, Shift, X, Y);
}

void TComboBox::Paint() {
    TCanvas& c = Canvas();
    c.Brush().SetStyle(bsSolid);
    c.Brush().SetColor(Color());
    TRect r = ClientRect();
    c.FillRect(r);
    DrawBevel(c, r, bvLowered, 1);
    // The arrow button at the right end.
    const int32_t bw = std::min(Height(), Width());
    // bw is min(Height, Width), so the button is square. At 145 x 21 the arrow centres at (135,
    // 10), with points (132, 9), (139, 9) and (135, 13).
    TRect button{Width() - bw + 1, 1, Width() - 1, Height() - 1};
    c.Brush().SetColor(clBtnFace);
    c.FillRect(button);
    DrawBevel(c, button, bvRaised, 1);
    const int32_t cx = Width() - bw / 2, cy = Height() / 2;
    c.Brush().SetStyle(bsSolid);
    c.Brush().SetColor(clBlack);
    c.Pen().SetColor(clBlack);
    c.Polygon({{cx - 3, cy - 1}, {cx + 4, cy - 1}, {cx, cy + 3}});
    c.Brush().SetStyle(bsClear);
    c.Font().SetColor(Enabled() ? clBlack : clGray);
    c.TextOut(4, (Height() - c.TextHeight("Wg")) / 2, Text());
    c.Brush().SetStyle(bsSolid);
}

} // namespace orv
