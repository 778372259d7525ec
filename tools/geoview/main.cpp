// geoview: a small desktop program on the host: a command panel with two grouped tool buttons
// (freehand pen and box) and a colour selector over a sketch pad that draws what the mouse does.
//
// With --play FILE it plays scripted mouse input through the window system's event queue, and with
// --screenshot OUT.png it writes what the window shows when the script is done and exits.
#include "platform/buttons.h"
#include "platform/extctrls.h"
#include "platform/forms.h"
#include "platform/host_sdl.h"
#include "platform/stdctrls.h"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <fstream>
#include <sstream>

using namespace orv;

namespace {

// Draws freehand strokes or boxes with the left button, in the chosen colour.
class TSketchPad : public TCustomControl {
public:
    using TCustomControl::TCustomControl;
    // Chooses between boxes and freehand segments for the next drag; main sets it from the box
    // button's Down state.
    bool BoxMode = false;
    // Read when a segment or box is stored, so changing it later never recolours shapes already
    // drawn.
    TColor Ink = clBlack;

protected:
    // Repaints from FShapes alone: the white fill wipes everything, including any leftover rubber
    // box, then each stored shape is drawn again in its own ink.
    void Paint() override {
        Canvas().Brush().SetStyle(bsSolid);
        Canvas().Brush().SetColor(clWhite);
        Canvas().FillRect(ClientRect());
        for (const auto& [a, b, box, ink] : FShapes)
            DrawShape(a, b, box, ink);
    }
    // Only the left button starts a drag, and the anchor and last point both start at the press
    // position.
    void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override {
        if (Button == mbLeft) {
            FAnchor = FLast = {X, Y};
            FDragging = true;
        }
        TCustomControl::MouseDown(Button, Shift, X, Y);
    }
    void MouseMove(TShiftState Shift, int32_t X, int32_t Y) override {
        // A move counts only while ssLeft is still set; a move without it leaves FDragging set
        // until MouseUp.
        if (FDragging && (Shift & ssLeft) != 0) {
            if (BoxMode) {
                // XOR with white applied twice restores the pixels, so drawing the previous
                // rectangle again removes it before the new one is drawn.
                XorBox(FAnchor, FLast); // erase the rubber box, draw it anew
                XorBox(FAnchor, {X, Y});
            } else {
                // Each move stores one segment from the previous point; the test script's press at
                // (100,200) and moves to x 150, 250, 400 give three segments.
                FShapes.push_back({FLast, {X, Y}, false, Ink});
                DrawShape(FLast, {X, Y}, false, Ink);
            }
            // Must follow the drawing, so the next XOR erase hits exactly the rectangle just
            // drawn.
            FLast = {X, Y};
        }
        TCustomControl::MouseMove(Shift, X, Y);
    }
    void MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override {
        TCustomControl::MouseUp(Button, Shift, X, Y);
        if (Button == mbLeft && FDragging) {
            FDragging = false;
            if (BoxMode) {
                // Erases the last rubber box at FLast, then stores the final box to the release
                // point, which differs from FLast when no move came there.
                XorBox(FAnchor, FLast);
                FShapes.push_back({FAnchor, {X, Y}, true, Ink});
                DrawShape(FAnchor, {X, Y}, true, Ink);
            }
        }
    }

private:
    struct TShape {
        TPoint A, B;
        bool Box;
        TColor Ink;
    };
    // Boxes are drawn with a clear brush so their inside stays white; the pen goes back to width 1
    // afterwards.
    void DrawShape(TPoint A, TPoint B, bool Box, TColor Ink) {
        TCanvas& c = Canvas();
        c.Pen().SetColor(Ink);
        c.Pen().SetWidth(3);
        if (Box) {
            c.Brush().SetStyle(bsClear);
            c.Rectangle(A.X, A.Y, B.X, B.Y);
            c.Brush().SetStyle(bsSolid);
        } else {
            c.MoveTo(A.X, A.Y);
            c.LineTo(B.X, B.Y);
        }
        c.Pen().SetWidth(1);
    }
    // Draws only the outline in XOR mode, then restores copy mode and a solid brush for the other
    // drawing.
    void XorBox(TPoint A, TPoint B) {
        TCanvas& c = Canvas();
        c.Pen().SetMode(pmXor);
        c.Pen().SetColor(clWhite);
        c.Brush().SetStyle(bsClear);
        c.Rectangle(A.X, A.Y, B.X, B.Y);
        c.Pen().SetMode(pmCopy);
        c.Brush().SetStyle(bsSolid);
    }
    std::vector<TShape> FShapes;
    TPoint FAnchor, FLast;
    bool FDragging = false;
};

// Two 20 x 20 glyphs side by side (normal, disabled), drawn with a fuchsia transparent background.
void MakeGlyph(TBitmap& B, bool Box) {
    // Two 20-pixel cells in a 40 x 20 image: cell 0 in black at x 0, cell 1 in gray at x 20; main
    // sets NumGlyphs to 2 to match.
    B.SetPixelFormat(pf24bit);
    B.SetSize(40, 20);
    TCanvas& c = B.Canvas();
    c.Brush().SetColor(clFuchsia);
    c.FillRect({0, 0, 40, 20});
    for (int i = 0; i < 2; ++i) {
        const int32_t x = i * 20;
        c.Pen().SetColor(i == 0 ? clBlack : clGray);
        c.Pen().SetWidth(2);
        if (Box) {
            c.Brush().SetStyle(bsClear);
            c.Rectangle(x + 4, 4, x + 16, 16);
            c.Brush().SetStyle(bsSolid);
        } else {
            c.MoveTo(x + 4, 16);
            c.LineTo(x + 16, 4);
        }
        c.Pen().SetWidth(1);
    }
}

struct TColorChoice {
    const char* Name;
    TColor Color;
};
// OnChange uses the combo box's item index directly into this array, so the items must stay in
// this order.
constexpr TColorChoice kInks[] = {
    {"Black", clBlack}, {"Red", clRed}, {"Blue", clBlue}, {"Green", clGreen}};

// Plays a script: lines "down X Y [left|right|middle]", "up X Y [button]", "move X Y",
// "dblclick X Y", "wheel X Y DELTA", "step" (let the program process what was queued); "#" starts
// a comment.
void Play(TSDLHost& Host, const std::string& FileName) {
    std::ifstream in(FileName);
    if (!in)
        throw Exception("Cannot open script \"" + FileName + "\"");
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        // Everything from the first # on is dropped; a line left with no words is skipped.
        line = line.substr(0, line.find('#'));
        std::istringstream words(line);
        std::string verb, name;
        int32_t x = 0, y = 0, delta = 0;
        if (!(words >> verb))
            continue;
        if (verb == "step") {
            Host.Step();
            continue;
        }
        if (!(words >> x >> y))
            throw Exception(FileName + ":" + std::to_string(number) + ": expected X Y");
        // The optional fourth word names the button for most verbs but is the DELTA for wheel;
        // when it is missing or unknown, the left button is used.
        words >> name;
        const TMouseButton button = name == "right"    ? mbRight
                                    : name == "middle" ? mbMiddle
                                                       : mbLeft;
        if (verb == "down")
            Host.Inject(TSDLHost::ikDown, button, x, y);
        else if (verb == "up")
            Host.Inject(TSDLHost::ikUp, button, x, y);
        else if (verb == "move")
            Host.Inject(TSDLHost::ikMove, button, x, y);
        else if (verb == "dblclick")
            Host.Inject(TSDLHost::ikDoubleClick, button, x, y);
        else if (verb == "wheel" && (std::istringstream(name) >> delta))
            Host.Inject(TSDLHost::ikWheel, button, x, y, delta);
        else
            throw Exception(FileName + ":" + std::to_string(number) + ": unknown line");
        // Each injected event is processed before the next one is queued; the Step after the loop
        // handles whatever is still pending.
        Host.Step();
    }
    Host.Step();
}

} // namespace

int main(int argc, char** argv) {
    CLI::App app{"geoview: a sketch pad on the library's controls"};
    std::string script, screenshot;
    app.add_option("--play", script, "play scripted mouse input from a file");
    app.add_option("--screenshot", screenshot,
                   "write the window as PNG after the script, then exit");
    CLI11_PARSE(app, argc, argv);

    try {
        TPanel root(nullptr);
        root.SetBevelOuter(bvNone);
        // 640 x 480 is the window size that the screenshot test expects.
        root.SetBounds(0, 0, 640, 480);

        auto* panel = new TPanel(&root);
        // The 33-pixel panel is aligned to the top and the pad fills the rest, so y 20 is on the
        // panel and y 50 and below are on the pad.
        panel->SetHeight(33);
        panel->SetAlign(alTop);
        panel->SetParent(&root);

        auto* pad = new TSketchPad(&root);
        pad->SetAlign(alClient);
        pad->SetParent(&root);

        auto* pen = new TSpeedButton(&root);
        pen->SetBounds(3, 3, 26, 26);
        pen->SetFlat(true);
        // Both buttons share group index 1 as the two tools; pen starts down, matching BoxMode's
        // default of false.
        pen->SetGroupIndex(1);
        MakeGlyph(pen->Glyph(), false);
        pen->SetNumGlyphs(2);
        pen->SetParent(panel);
        pen->SetDown(true);

        auto* box = new TSpeedButton(&root);
        box->SetBounds(32, 3, 26, 26);
        box->SetFlat(true);
        box->SetGroupIndex(1);
        MakeGlyph(box->Glyph(), true);
        box->SetNumGlyphs(2);
        box->SetParent(panel);

        // One handler for both buttons reads box->Down(), so the result is right whichever button
        // was clicked.
        auto onTool = [&](TObject*) {
            pad->BoxMode = box->Down();
            pad->SetCursor(box->Down() ? crCross : crDefault);
        };
        pen->OnClick = onTool;
        box->OnClick = onTool;

        auto* inks = new TComboBox(&root);
        inks->SetStyle(csDropDownList);
        inks->SetBounds(68, 5, 150, 21);
        for (const auto& ink : kInks)
            inks->AddItem(ink.Name);
        // Item 0 is Black, the pad's default ink; this runs before OnChange is set.
        inks->SetItemIndex(0);
        inks->SetParent(panel);
        inks->OnChange = [&](TObject*) { pad->Ink = kInks[inks->ItemIndex()].Color; };

        TSDLHost host(root, "geoview");
        if (!script.empty())
            Play(host, script);
        if (!screenshot.empty()) {
            // One more Step before the capture, so pending painting is done.
            host.Step();
            TBitmap shot;
            host.Screenshot(shot);
            shot.SaveToPNGFile(screenshot);
            return 0;
        }
        host.Run();
    } catch (const Exception& e) {
        std::fprintf(stderr, "geoview: %s\n", e.Message().c_str());
        // A failure, such as an unreadable script line, is printed and gives exit status 2.
        return 2;
    }
    return 0;
}
