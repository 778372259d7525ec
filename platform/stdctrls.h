// TComboBox: a drop-down list of texts.
#pragma once

#include "platform/controls.h"

#include <algorithm>
#include <string>
#include <vector>

namespace orv {

enum TComboBoxStyle : uint8_t { csDropDown = 0, csSimple = 1, csDropDownList = 2 };

class TComboDropList;

// A box showing the selected text; a left press opens a list below it on the root window, and a
// click on a line of the list selects it, closes the list and raises OnChange. Setting ItemIndex
// in code does not raise OnChange: only the user's choice does. Only the drop-down list style is
// interactive; the other styles show the text the same way (there is no keyboard input).
class TComboBox : public TCustomControl {
public:
    explicit TComboBox(TComponent* AOwner); // 145 x 21
    ~TComboBox() override;
    const char* ClassName() const override { return "TComboBox"; }

    TComboBoxStyle Style() const { return FStyle; }
    void SetStyle(TComboBoxStyle Value) { FStyle = Value; }

    const std::vector<std::string>& Items() const { return FItems; }
    // Replaces the list; the selection is cleared.
    void SetItems(std::vector<std::string> Value);
    void AddItem(const std::string& Text);
    // Empties the list; the selection is cleared.
    void ClearItems();

    // The selected line (0-based), -1 for none. Values outside the list select nothing.
    int32_t ItemIndex() const { return FItemIndex; }
    void SetItemIndex(int32_t Value);
    // The selected text, empty when nothing is selected.
    std::string Text() const;

    // Lines shown in the open list before it would need scrolling (the list shows at most this
    // many, starting at the selected line).
    int32_t DropDownCount() const { return FDropDownCount; }
    void SetDropDownCount(int32_t Value) { FDropDownCount = std::max(Value, 1); }
    bool DroppedDown() const { return FList != nullptr; }
    void SetDroppedDown(bool Value);

    TNotifyEvent OnChange;

protected:
    void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
    void Paint() override;

private:
    friend class TComboDropList;
    // The user picked line Index in the list.
    void Pick(int32_t Index);
    void CloseList();

    TComboBoxStyle FStyle = csDropDown;
    std::vector<std::string> FItems;
    int32_t FItemIndex = -1;
    int32_t FDropDownCount = 8;
    TComboDropList* FList = nullptr;
};

} // namespace orv
