// The clipboard: holds one bitmap, and tells a host when it changed so that the host can offer it
// to the desktop.
#pragma once

#include "platform/graphics.h"

#include <functional>
#include <memory>

namespace orv {

// Clipboard formats.
constexpr int CF_BITMAP = 2;

class TClipboard : public TPersistent {
public:
    const char* ClassName() const override { return "TClipboard"; }
    // Takes a copy of a bitmap (other sources raise EConvertError).
    void Assign(const TPersistent& Source) override;
    // Copies the held bitmap into a bitmap (Bitmap.Assign(*Clipboard()) does the same); raises
    // EConvertError when the clipboard holds none.
    void AssignTo(TPersistent& Dest) const override;
    bool HasFormat(int Format) const { return Format == CF_BITMAP && FBitmap != nullptr; }
    void Clear();

    // Called after the content changed (a host hands it to the desktop here).
    std::function<void(const TClipboard&)> OnChange;
    // The held bitmap, or nullptr.
    const TBitmap* Bitmap() const { return FBitmap.get(); }

private:
    std::unique_ptr<TBitmap> FBitmap;
};

// The application's clipboard.
TClipboard* Clipboard();

} // namespace orv
