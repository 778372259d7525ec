// The in-process clipboard.
#include "platform/clipbrd.h"

namespace orv {

// Only a TBitmap source is taken here; any other source goes to the base Assign, which raises
// EConvertError or falls back to Source.AssignTo.
void TClipboard::Assign(const TPersistent& Source) {
    const auto* bitmap = dynamic_cast<const TBitmap*>(&Source);
    if (bitmap == nullptr) {
        TPersistent::Assign(Source);
        return;
    }
    // The copy is finished before FBitmap is replaced, so if copying throws, the clipboard keeps
    // its previous bitmap and OnChange is not called.
    auto copy = std::make_unique<TBitmap>();
    copy->Assign(*bitmap);
    FBitmap = std::move(copy);
    if (OnChange)
        OnChange(*this);
}

void TClipboard::AssignTo(TPersistent& Dest) const {
    auto* bitmap = dynamic_cast<TBitmap*>(&Dest);
    // An empty clipboard, or a destination that is not a bitmap, takes the base path and raises.
    if (bitmap == nullptr || FBitmap == nullptr) {
        TPersistent::AssignTo(Dest);
        return;
    }
    bitmap->Assign(*FBitmap);
}

void TClipboard::Clear() {
    FBitmap.reset();
    if (OnChange)
        OnChange(*this);
}

TClipboard* Clipboard() {
    // A function-local static, built on the first call and shared by every caller.
    static TClipboard clipboard;
    return &clipboard;
}

} // namespace orv
