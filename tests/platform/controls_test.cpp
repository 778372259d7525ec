// Controls: parenting and ownership, alignment layout, input routing and capture, the order of the
// base handlers' events, and the application's message loop.
#include "platform/controls.h"
#include "platform/forms.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace orv;

namespace {
// Records every handler call as text.
class TProbeControl : public TWinControl {
public:
    // Each handler logs the control name, the event and then the button, shift state and position
    // as numbers. OnMouseMove has no button, so it always logs mbLeft, which appears as b0.
    TProbeControl(TComponent* AOwner, std::vector<std::string>& Log, std::string Tag)
        : TWinControl(AOwner), FLog(Log) {
        SetName(Tag);
        OnMouseDown = [this](TObject*, TMouseButton b, TShiftState s, int32_t x, int32_t y) {
            Note("OnMouseDown", b, s, x, y);
        };
        OnMouseMove = [this](TObject*, TShiftState s, int32_t x, int32_t y) {
            Note("OnMouseMove", mbLeft, s, x, y);
        };
        OnMouseUp = [this](TObject*, TMouseButton b, TShiftState s, int32_t x, int32_t y) {
            Note("OnMouseUp", b, s, x, y);
        };
        OnClick = [this](TObject*) { FLog.push_back(Name() + " OnClick"); };
        OnDblClick = [this](TObject*) { FLog.push_back(Name() + " OnDblClick"); };
    }
    // Destruction is logged from the body, which runs before the base destructor frees any
    // children.
    ~TProbeControl() override { FLog.push_back(Name() + " destroyed"); }
    int CreateWndCalls = 0;

protected:
    // Counts calls instead of creating a window, so tests can check how often the base calls it.
    void CreateWnd() override { ++CreateWndCalls; }

private:
    void Note(const char* What, TMouseButton B, TShiftState S, int32_t X, int32_t Y) {
        FLog.push_back(Name() + " " + What + " b" + std::to_string(B) + " s" + std::to_string(S) +
                       " " + std::to_string(X) + "," + std::to_string(Y));
    }
    std::vector<std::string>& FLog;
};
} // namespace

// None of these controls has an owner. The only link is the parent, and the parent alone frees its
// children.
TEST(Controls, ParentDestroysItsChildrenAndChildrenLeaveTheirParent) {
    std::vector<std::string> log;
    auto* root = new TProbeControl(nullptr, log, "root");
    auto* a = new TProbeControl(nullptr, log, "a");
    auto* b = new TProbeControl(nullptr, log, "b");
    a->SetParent(root);
    b->SetParent(a);
    auto* c = new TProbeControl(nullptr, log, "c");
    c->SetParent(root);
    delete c;
    EXPECT_EQ(root->ControlCount(), 1);
    delete root;
    // c was deleted by hand and left root, so it appears once. Then root logs before its base
    // frees a, and a logs before it frees b.
    EXPECT_EQ(log, (std::vector<std::string>{"c destroyed", "root destroyed", "a destroyed",
                                             "b destroyed"}));
}

TEST(Controls, OwnedAndParentedChildrenAreDestroyedOnce) {
    std::vector<std::string> log;
    {
        TProbeControl owner(nullptr, log, "owner");
        auto* panel = new TProbeControl(&owner, log, "panel");
        panel->SetParent(&owner);
        // button is in owner's component list and in panel's child list. Whichever frees it first
        // must unlink it from the other, which the count of 1 below checks.
        auto* button = new TProbeControl(&owner, log, "button"); // owned by one, parented by other
        button->SetParent(panel);
    }
    EXPECT_EQ(std::count(log.begin(), log.end(), "button destroyed"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "panel destroyed"), 1);
}

TEST(Controls, AParentCannotBeItsOwnDescendant) {
    std::vector<std::string> log;
    TProbeControl a(nullptr, log, "a");
    auto* b = new TProbeControl(nullptr, log, "b");
    b->SetParent(&a);
    // b's parent is a, so making b a's parent would form a cycle a → b → a, and it is refused. b
    // is freed through a at the end of the test.
    EXPECT_THROW(a.SetParent(b), EConvertError);
}

TEST(Controls, AlignmentLayoutFollowsTheParentsSize) {
    std::vector<std::string> log;
    TProbeControl root(nullptr, log, "root");
    root.SetBounds(0, 0, 400, 300);
    auto* top = new TProbeControl(nullptr, log, "top");
    top->SetHeight(33);
    top->SetAlign(alTop);
    top->SetParent(&root);
    auto* left = new TProbeControl(nullptr, log, "left");
    left->SetWidth(50);
    left->SetAlign(alLeft);
    left->SetParent(&root);
    auto* bottom = new TProbeControl(nullptr, log, "bottom");
    bottom->SetHeight(20);
    bottom->SetAlign(alBottom);
    bottom->SetParent(&root);
    auto* client = new TProbeControl(nullptr, log, "client");
    client->SetAlign(alClient);
    client->SetParent(&root);
    auto* free = new TProbeControl(nullptr, log, "free");
    free->SetBounds(5, 6, 7, 8);
    free->SetParent(&root);

    // top and bottom take the full width first, 0..33 and 280..300. left then gets the rows
    // between them, and client gets what remains.
    EXPECT_EQ(top->BoundsRect(), (TRect{0, 0, 400, 33}));
    EXPECT_EQ(bottom->BoundsRect(), (TRect{0, 280, 400, 300}));
    EXPECT_EQ(left->BoundsRect(), (TRect{0, 33, 50, 280}));
    EXPECT_EQ(client->BoundsRect(), (TRect{50, 33, 400, 280}));
    // SetBounds takes left, top, width and height: (5, 6, 7, 8) gives right 12 and bottom 14.
    // Without an Align, the control keeps these bounds.
    EXPECT_EQ(free->BoundsRect(), (TRect{5, 6, 12, 14}));

    root.SetBounds(0, 0, 600, 500);
    // At 600 x 500, bottom moves to 480..500, and client stretches to the new right edge and
    // bottom's new top.
    EXPECT_EQ(client->BoundsRect(), (TRect{50, 33, 600, 480}));
    top->SetVisible(false);
    // A hidden control takes no space, so client moves up to row 0.
    EXPECT_EQ(client->BoundsRect(), (TRect{50, 0, 600, 480}));
}

TEST(Controls, ResizeEventsAndRefusal) {
    std::vector<std::string> log;
    TProbeControl c(nullptr, log, "c");
    int resized = 0;
    c.OnResize = [&](TObject*) { ++resized; };
    c.SetBounds(0, 0, 100, 100);
    EXPECT_EQ(resized, 1);
    // The size stays 100 x 100, so OnResize is not fired.
    c.SetLeft(10); // a move is no resize
    EXPECT_EQ(resized, 1);
    // Setting allow to false rejects the change, so the width stays 100 and no resize event fires.
    c.OnCanResize = [](TObject*, int32_t& w, int32_t&, bool& allow) { allow = w <= 200; };
    c.SetWidth(300);
    EXPECT_EQ(c.Width(), 100);
    // This handler leaves allow alone and changes the requested width instead. The width becomes
    // 150, and that is the second resize.
    c.OnCanResize = [](TObject*, int32_t& w, int32_t&, bool&) { w = 150; };
    c.SetWidth(300);
    EXPECT_EQ(c.Width(), 150);
    EXPECT_EQ(resized, 2);
}

TEST(Controls, InputGoesToTheDeepestChildInItsCoordinatesWithCapture) {
    std::vector<std::string> log;
    TProbeControl root(nullptr, log, "root");
    root.SetBounds(0, 0, 300, 200);
    auto* panel = new TProbeControl(nullptr, log, "panel");
    panel->SetBounds(100, 50, 150, 100);
    panel->SetParent(&root);
    auto* inner = new TProbeControl(nullptr, log, "inner");
    inner->SetBounds(10, 20, 30, 30);
    inner->SetParent(panel);
    auto* hidden = new TProbeControl(nullptr, log, "hidden");
    hidden->SetBounds(0, 0, 150, 100);
    hidden->SetVisible(false);
    hidden->SetParent(panel);

    // Inner sits at (10, 20) inside panel, which sits at (100, 50), so in root coordinates it
    // covers 110..139 and 70..99. hidden covers all of panel but is invisible, so it is skipped.
    EXPECT_EQ(root.ControlAtPoint({115, 75}), inner);
    EXPECT_EQ(root.ControlAtPoint({105, 55}), panel);
    EXPECT_EQ(root.ControlAtPoint({5, 5}), &root);
    // Root is 300 wide and right is exclusive, so x = 300 hits no control.
    EXPECT_EQ(root.ControlAtPoint({300, 5}), nullptr);

    // Events are delivered in inner's own coordinates: 115 - 100 - 10 = 5 and 75 - 50 - 20 = 5.
    // The later point (5, 5) becomes (-105, -65).
    root.HandleMouseDown(mbLeft, ssLeft, 115, 75);
    root.HandleMouseMove(ssLeft, 5, 5); // outside: still the captured control
    root.HandleMouseUp(mbLeft, 0, 5, 5);
    // After the button-up, input is routed by position again, so root receives this move.
    root.HandleMouseMove(0, 5, 5); // capture released
    EXPECT_EQ(log, (std::vector<std::string>{
                       "inner OnMouseDown b0 s8 5,5", "inner OnMouseMove b0 s8 -105,-65",
                       "inner OnMouseUp b0 s0 -105,-65", "root OnMouseMove b0 s0 5,5"}));
}

TEST(Controls, ClickBeforeMouseUpAndDoubleClick) {
    std::vector<std::string> log;
    TProbeControl root(nullptr, log, "root");
    root.SetBounds(0, 0, 100, 100);
    root.HandleMouseDown(mbLeft, ssLeft, 10, 10);
    root.HandleMouseUp(mbLeft, 0, 12, 12);
    // The final true marks a double click. OnDblClick is logged before this button-down, whose
    // shift state becomes 72: ssLeft's 8 plus 64.
    root.HandleMouseDown(mbLeft, ssLeft, 10, 10, true);
    root.HandleMouseUp(mbLeft, 0, 10, 10);
    root.HandleMouseDown(mbRight, ssRight, 10, 10); // no click for other buttons
    root.HandleMouseUp(mbRight, 0, 10, 10);
    root.HandleMouseDown(mbLeft, ssLeft, 10, 10); // released outside: no click
    root.HandleMouseUp(mbLeft, 0, 150, 10);
    // For a left button released inside the control, OnClick comes before OnMouseUp. Root is 100 x
    // 100, so the release at (150, 10) is outside and gives no click.
    EXPECT_EQ(log, (std::vector<std::string>{
                       "root OnMouseDown b0 s8 10,10", "root OnClick", "root OnMouseUp b0 s0 12,12",
                       "root OnDblClick", "root OnMouseDown b0 s72 10,10", "root OnClick",
                       "root OnMouseUp b0 s0 10,10", "root OnMouseDown b1 s16 10,10",
                       "root OnMouseUp b1 s0 10,10", "root OnMouseDown b0 s8 10,10",
                       "root OnMouseUp b0 s0 150,10"}));
}

TEST(Controls, AHandlerThatDestroysItsControlIsSafe) {
    std::vector<std::string> log;
    TProbeControl root(nullptr, log, "root");
    root.SetBounds(0, 0, 100, 100);
    auto* child = new TProbeControl(nullptr, log, "child");
    child->SetBounds(0, 0, 50, 50);
    child->SetParent(&root);
    // The child is deleted from within its own OnClick, which runs during HandleMouseUp.
    child->OnClick = [&](TObject* Sender) { delete static_cast<TControl*>(Sender); };
    root.HandleMouseDown(mbLeft, ssLeft, 10, 10);
    root.HandleMouseUp(mbLeft, 0, 10, 10);
    EXPECT_EQ(root.ControlCount(), 0);
    // The last log entry is the destruction, so the deleted child received no OnMouseUp after its
    // click.
    EXPECT_EQ(log.back(), "child destroyed");
    root.HandleMouseMove(0, 10, 10);
    EXPECT_EQ(log.back(), "root OnMouseMove b0 s0 10,10");
}

TEST(Controls, WheelBubblesUntilHandled) {
    std::vector<std::string> log;
    TProbeControl root(nullptr, log, "root");
    root.SetBounds(0, 0, 100, 100);
    auto* child = new TProbeControl(nullptr, log, "child");
    child->SetBounds(10, 10, 50, 50);
    child->SetParent(&root);
    int rootDown = 0;
    root.OnMouseWheelDown = [&](TObject*, TShiftState, TPoint p, bool& handled) {
        ++rootDown;
        EXPECT_EQ(p, (TPoint{20, 20}));
        handled = true;
    };
    // Child has no wheel handler, so the event bubbles to root. The negative delta reaches
    // OnMouseWheelDown with the point in root coordinates.
    EXPECT_TRUE(root.HandleMouseWheel(0, -120, 20, 20));
    EXPECT_EQ(rootDown, 1);
    child->OnMouseWheel = [](TObject*, TShiftState, int32_t, TPoint p, bool& handled) {
        EXPECT_EQ(p, (TPoint{10, 10}));
        handled = true;
    };
    // Once the child sets handled, root's handler is not called. The child sees (20, 20) less its
    // origin (10, 10).
    EXPECT_TRUE(root.HandleMouseWheel(0, -120, 20, 20));
    EXPECT_EQ(rootDown, 1);
    // (90, 90) is outside the child, and root has no handler for an upward turn, so nothing
    // handles the event.
    EXPECT_FALSE(root.HandleMouseWheel(0, 120, 90, 90));
}

TEST(Controls, CreateWndRunsOnceForTheTree) {
    std::vector<std::string> log;
    TProbeControl root(nullptr, log, "root");
    auto* child = new TProbeControl(nullptr, log, "child");
    child->SetParent(&root);
    EXPECT_FALSE(root.HandleAllocated());
    root.HandleNeeded();
    // The second call finds the handle already there. CreateWnd has run once for root and once for
    // its child.
    root.HandleNeeded();
    EXPECT_EQ(root.CreateWndCalls, 1);
    EXPECT_EQ(child->CreateWndCalls, 1);
    auto* late = new TProbeControl(nullptr, log, "late");
    // late joins a parent whose window already exists, so it gets its own window at once.
    late->SetParent(&root); // joins a window that exists: gets its own at once
    EXPECT_EQ(late->CreateWndCalls, 1);
}

TEST(Controls, CursorOfTheDeepestControlThatSetsOne) {
    std::vector<std::string> log;
    TProbeControl root(nullptr, log, "root");
    root.SetBounds(0, 0, 100, 100);
    auto* child = new TProbeControl(nullptr, log, "child");
    child->SetBounds(0, 0, 50, 50);
    child->SetParent(&root);
    EXPECT_EQ(root.CursorAt({10, 10}), crDefault);
    root.SetCursor(crHandPoint);
    EXPECT_EQ(root.CursorAt({10, 10}), crHandPoint);
    child->SetCursor(1000);
    // The deepest control under the point that has set a cursor wins. Cursor numbers outside the
    // standard set, such as 1000, are accepted.
    EXPECT_EQ(root.CursorAt({10, 10}), 1000);
    // (60, 60) is outside the 50 x 50 child, so root's cursor applies.
    EXPECT_EQ(root.CursorAt({60, 60}), crHandPoint);
}

TEST(Application, ProcessMessagesRunsPostedInputInsideANestedLoop) {
    std::vector<std::string> log;
    TProbeControl root(nullptr, log, "root");
    root.SetBounds(0, 0, 100, 100);
    bool done = false;
    root.OnMouseUp = [&](TObject*, TMouseButton, TShiftState, int32_t, int32_t) { done = true; };
    // Application is a process-wide object, so its message queue is shared by every test in the
    // binary.
    Application->Post([&] { root.HandleMouseDown(mbLeft, ssLeft, 10, 10); });
    Application->Post([&] {
        root.HandleMouseMove(ssLeft, 20, 20);
        // A message that posts another: it runs in the same ProcessMessages call.
        Application->Post([&] { root.HandleMouseUp(mbLeft, 0, 30, 30); });
    });
    int rounds = 0;
    while (!done && rounds < 10) { // the shape of a loop waiting for the user
        Application->ProcessMessages();
        ++rounds;
    }
    EXPECT_TRUE(done);
    // All three closures, including the one posted while the queue was being run, finish in a
    // single ProcessMessages call.
    EXPECT_EQ(rounds, 1);
    EXPECT_EQ(Application->PendingMessages(), 0u);
}

TEST(Application, InvalidatedControlsArePaintedOnceAndForgottenWhenDestroyed) {
    std::vector<std::string> log;
    TProbeControl a(nullptr, log, "a");
    int paints = 0;
    Application->InvalidateControl(&a, [&] { ++paints; });
    // Two invalidations of the same control before processing lead to a single paint.
    Application->InvalidateControl(&a, [&] { ++paints; });
    Application->ProcessMessages();
    EXPECT_EQ(paints, 1);
    Application->InvalidateControl(&a, [&] { ++paints; });
    // ForgetControl drops the pending paint, so processing calls nothing. This keeps the loop from
    // reaching a control that has been destroyed.
    Application->ForgetControl(&a);
    Application->ProcessMessages();
    EXPECT_EQ(paints, 1);
}

TEST(Screen, CursorTable) {
    TCursorImage zoom;
    zoom.HotSpot = {6, 6};
    zoom.Mask[0] = 0xFFFFFFFF;
    // Until SetCursors registers index 1000, Cursors returns null for it.
    EXPECT_EQ(Screen->Cursors(1000), nullptr);
    Screen->SetCursors(1000, zoom);
    ASSERT_NE(Screen->Cursors(1000), nullptr);
    EXPECT_EQ(Screen->Cursors(1000)->HotSpot, (TPoint{6, 6}));
    EXPECT_TRUE(TScreen::IsStandardCursor(crHandPoint));
    EXPECT_FALSE(TScreen::IsStandardCursor(1000));
}
