// The control base: how a message finds its way through the tree (front first, deepest
// first, hidden subtrees skipped by the mouse, the first consumer ending the delivery), the
// held buttons and their release, the focus bringing a control and its ancestors to the
// front, layout from the relative rectangle (pixel-placed controls keep theirs), hit tests,
// dragging and the child list's bookkeeping.

#include "support/UITestSupport.h"

using KovTest::CProbeControl;
using NInterface::SUIMessage;

namespace
{
class UIControlTest : public KovTest::UITreeTest
{
};

// Two overlapping panels under the root; the front one holds a button; the back one is
// larger and holds a label-like pass-through child.
struct STree
{
    CProbeControl* back = nullptr;
    CProbeControl* front = nullptr;
    CProbeControl* button = nullptr;
    CProbeControl* overlay = nullptr;
};

struct SRoutingCase
{
    const char* name;
    // What is changed before the message: "hide front", "overlay passes", "hold back".
    const char* setup;
    float x, y;
    std::int32_t type;
    // Which probes' handlers run, in this order; and whether the tree consumed it.
    std::vector<std::string> heard;
    bool consumed;
};
} // namespace

TEST_F(UIControlTest, MessagesFindTheFrontMostDeepestControlAndSkipHiddenSubtrees)
{
    const SRoutingCase cases[] = {
        {"a press over the button goes to it alone",
         "",
         120,
         120,
         NInterface::UI_BUTTON_DOWN,
         {"button:down"},
         true},
        {"a press on the front panel off its button",
         "",
         160,
         160,
         NInterface::UI_BUTTON_DOWN,
         {"front:down"},
         true},
        {"a press where only the back panel lies",
         "",
         380,
         380,
         NInterface::UI_BUTTON_DOWN,
         {"back:down"},
         true},
        {"outside everything nothing consumes it",
         "",
         700,
         500,
         NInterface::UI_BUTTON_DOWN,
         {},
         false},
        {"a hidden front panel hides its button too",
         "hide front",
         120,
         120,
         NInterface::UI_BUTTON_DOWN,
         {"back:down"},
         true},
        {"a pass-through control hears it and lets it go on",
         "overlay passes",
         300,
         300,
         NInterface::UI_BUTTON_DOWN,
         {"overlay:down", "back:down"},
         true},
        {"a move over the button", "", 120, 120, NInterface::UI_MOUSE_MOVE, {"button:move"}, true},
        {"a move away from a held control still reaches it",
         "hold back",
         700,
         500,
         NInterface::UI_MOUSE_MOVE,
         {"back:move"},
         true},
        {"a release outside clears the hold without a click",
         "hold back",
         700,
         500,
         NInterface::UI_BUTTON_UP,
         {},
         false},
        {"a key reaches every visible control and nobody consumes it",
         "",
         0,
         0,
         NInterface::UI_KEY,
         {"overlay:key 65", "back:key 65", "button:key 65", "front:key 65"},
         false},
        {"a key skips a hidden control but not its visible children",
         "hide front",
         0,
         0,
         NInterface::UI_KEY,
         {"overlay:key 65", "back:key 65", "button:key 65"},
         false},
        {"a device reset reaches hidden controls too",
         "hide front",
         0,
         0,
         NInterface::UI_RESET_DEVICE,
         {"overlay:reset", "back:reset", "button:reset", "front:reset"},
         false},
    };
    for (const SRoutingCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        Manager = std::make_unique<CUIManager>();
        g_pUIManager = Manager.get();
        auto root = std::make_unique<NInterface::CWindowControl>();
        root->Id = Manager->TakeNextControlId();
        root->Kind = NInterface::CWindowControl::KIND_ROOT;
        root->RelativeSize = {1.0f, 1.0f};
        root->UpdateLayout();
        Manager->RootWindow = root.get();
        Manager->Controls.push_back(std::move(root));

        STree tree;
        // Made in this order, each appended at the back: the front panel is made last and
        // brought to the front by the focus.
        tree.back = Probe("back", 50, 50, 400, 400);
        tree.overlay = Probe("overlay", 250, 250, 100, 100, tree.back);
        tree.front = Probe("front", 100, 100, 100, 100);
        tree.button = Probe("button", 110, 110, 20, 20, tree.front);
        Manager->SetFocus(tree.front);
        std::string setup = c.setup;
        if (setup == "hide front")
        {
            tree.front->Visible = false;
        }
        if (setup == "overlay passes")
        {
            tree.overlay->PassThrough = true;
        }
        if (setup == "hold back")
        {
            tree.back->HeldButtons[0] = true;
        }

        MouseAt(c.x, c.y);
        SUIMessage message = SUIMessage::OfType(c.type);
        if (c.type == NInterface::UI_KEY)
        {
            message = SUIMessage::Key('A');
        }
        if (c.type == NInterface::UI_MOUSE_MOVE)
        {
            message = SUIMessage::MouseMove(1, 1);
        }
        if (c.type == NInterface::UI_BUTTON_DOWN || c.type == NInterface::UI_BUTTON_UP)
        {
            message = SUIMessage::ButtonMessage(c.type, 0);
        }
        EXPECT_EQ(Send(message), c.consumed);
        // Who heard it (listed in a fixed order of the probes).
        std::vector<std::string> heard;
        for (CProbeControl* probe : {tree.overlay, tree.back, tree.button, tree.front})
        {
            for (const std::string& call : probe->Calls)
            {
                heard.push_back(probe->Name + ":" + call);
            }
        }
        // Keys and resets reach the whole tree: compare as a set; the rest exactly.
        if (c.type == NInterface::UI_KEY || c.type == NInterface::UI_RESET_DEVICE)
        {
            std::vector<std::string> expected = c.heard;
            std::sort(expected.begin(), expected.end());
            std::sort(heard.begin(), heard.end());
            EXPECT_EQ(heard, expected);
        }
        else
        {
            EXPECT_EQ(heard, c.heard);
        }
        if (c.type == NInterface::UI_BUTTON_UP)
        {
            EXPECT_FALSE(tree.back->HeldButtons[0]);
        }
    }
}

TEST_F(UIControlTest, ThePressedControlIsOfferedTheMessageBeforeItsParentAndTheFrontChildFirst)
{
    CProbeControl* panel = Probe("panel", 0, 0, 200, 200);
    CProbeControl* older = Probe("older", 10, 10, 50, 50, panel);
    CProbeControl* newer = Probe("newer", 10, 10, 50, 50, panel);
    MouseAt(20, 20);
    // Both made under the same panel: the older one is in front of the newer one.
    EXPECT_EQ(panel->Children.front(), older);
    EXPECT_TRUE(Press());
    EXPECT_TRUE(older->Heard("down"));
    EXPECT_FALSE(newer->Heard("down"));
    EXPECT_FALSE(panel->Heard("down"));
    // The press focused it: it stays the front child.
    EXPECT_TRUE(older->Focused);
    EXPECT_EQ(Manager->FocusedControl, older);
}

TEST_F(UIControlTest, APressFocusesTheControlAndBringsItAndItsAncestorsToTheFront)
{
    CProbeControl* first = Probe("first", 0, 0, 300, 300);
    CProbeControl* second = Probe("second", 400, 0, 300, 300);
    CProbeControl* a = Probe("a", 400, 0, 50, 50, second);
    CProbeControl* b = Probe("b", 500, 0, 50, 50, second);
    ASSERT_EQ(Manager->RootWindow->Children.front(), first);
    MouseAt(520, 20);
    EXPECT_TRUE(Press());
    EXPECT_TRUE(b->Focused);
    EXPECT_EQ(Manager->RootWindow->Children.front(), second);
    EXPECT_EQ(second->Children.front(), b);
    EXPECT_EQ(second->Children.back(), a);
    // Another press moves the focus.
    MouseAt(20, 20);
    Release();
    EXPECT_TRUE(Press());
    EXPECT_FALSE(b->Focused);
    EXPECT_TRUE(first->Focused);
    EXPECT_EQ(Manager->RootWindow->Children.front(), first);
}

TEST_F(UIControlTest, APressOnAMenuItemLeavesTheFocusWhereItWas)
{
    CProbeControl* menu = Probe("menu", 0, 0, 100, 100);
    CProbeControl* item = Probe("item", 0, 0, 100, 20, menu);
    item->Type = NInterface::CONTROL_MENU_ITEM;
    Manager->SetFocus(menu);
    MouseAt(10, 10);
    EXPECT_TRUE(Press());
    EXPECT_TRUE(item->Heard("down"));
    EXPECT_TRUE(item->HeldButtons[0]);
    EXPECT_FALSE(item->Focused);
    EXPECT_EQ(Manager->FocusedControl, menu);
}

TEST_F(UIControlTest, AReleaseTakenByAnotherControlStillReachesTheOneHoldingTheButton)
{
    // A scroll-bar thumb dragged onto the arrow in front of it and let go there.
    CProbeControl* bar = Probe("bar", 0, 0, 20, 200);
    CProbeControl* arrow = Probe("arrow", 0, 180, 20, 20, bar);
    CProbeControl* thumb = Probe("thumb", 0, 100, 20, 20, bar);
    Manager->SetFocus(arrow);
    MouseAt(10, 110);
    Input.Next(0, 0, true);
    Manager->InputActive = true;
    Manager->Update();
    ASSERT_TRUE(thumb->HeldButtons[0]);
    MouseAt(10, 190);
    Input.Next(0, 0, false);
    Manager->Update();
    EXPECT_TRUE(arrow->Heard("up")); // the arrow took the release: a click
    EXPECT_FALSE(thumb->HeldButtons[0]);
    EXPECT_FALSE(thumb->Heard("up")); // released away from it: no click
    EXPECT_FALSE(bar->HeldButtons[0]);
}

TEST_F(UIControlTest, AControlHiddenWhileHeldIsLetGoAtTheRelease)
{
    CProbeControl* panel = Probe("panel", 0, 0, 100, 100);
    MouseAt(10, 10);
    Manager->InputActive = true;
    Input.Next(0, 0, true);
    Manager->Update();
    ASSERT_TRUE(panel->HeldButtons[0]);
    panel->Visible = false;
    Input.Next(0, 0, false);
    Manager->Update();
    EXPECT_FALSE(panel->HeldButtons[0]);
    EXPECT_FALSE(panel->Heard("up"));
}

TEST_F(UIControlTest, AnUnknownMessageIsLoggedAndIgnored)
{
    CProbeControl* panel = Probe("panel", 0, 0, 100, 100);
    EXPECT_FALSE(panel->HandleMessage(SUIMessage::OfType(42)));
    EXPECT_EQ(Log.ErrorCount("Illegal message received by UI control"), 1);
    EXPECT_FALSE(panel->HandleMessage(SUIMessage::OfType(NInterface::UI_IGNORED)));
    EXPECT_EQ(Log.ErrorCount(), 1);
    // A press of a button the control has no flag for changes nothing.
    MouseAt(10, 10);
    EXPECT_FALSE(panel->HandleMessage(SUIMessage::ButtonMessage(NInterface::UI_BUTTON_DOWN, 9)));
    EXPECT_TRUE(panel->Calls.empty());
}

TEST_F(UIControlTest, HitTestsIncludeTheEdges)
{
    CProbeControl* panel = Probe("panel", 10, 20, 30, 40);
    EXPECT_TRUE(panel->HitTest({10, 20}));
    EXPECT_TRUE(panel->HitTest({40, 60}));
    EXPECT_FALSE(panel->HitTest({40.5f, 60}));
    EXPECT_FALSE(panel->HitTest({9.5f, 30}));
}

TEST_F(UIControlTest, LayoutFollowsTheRelativeRectangleAndPixelPlacedControlsKeepTheirs)
{
    CProbeControl* panel = Probe("panel", 0, 0, 0, 0);
    panel->RelativePosition = {0.25f, 0.5f};
    panel->RelativeSize = {0.5f, 0.25f};
    CProbeControl* child = Probe("child", 0, 0, 0, 0, panel);
    child->RelativePosition = {0.5f, 0.0f};
    child->RelativeSize = {0.5f, 1.0f};
    CProbeControl* menu = Probe("menu", 333, 44, 120, 90);
    menu->Relative = false;
    CProbeControl* item = Probe("item", 340, 50, 100, 20, menu);
    item->Relative = false;
    CProbeControl* loose = new CProbeControl(99);
    loose->Place(5, 6, 7, 8);
    Manager->AdoptControl(loose);

    Manager->RootWindow->UpdateLayout();
    EXPECT_EQ(panel->AbsolutePosition, NMath::Vector2(200, 300));
    EXPECT_EQ(panel->AbsoluteSize, NMath::Vector2(400, 150));
    EXPECT_EQ(child->AbsolutePosition, NMath::Vector2(400, 300));
    EXPECT_EQ(child->AbsoluteSize, NMath::Vector2(200, 150));
    // Placed in pixels: unchanged by the relayout, as are its items.
    EXPECT_EQ(menu->AbsolutePosition, NMath::Vector2(333, 44));
    EXPECT_EQ(menu->AbsoluteSize, NMath::Vector2(120, 90));
    EXPECT_EQ(item->AbsoluteSize, NMath::Vector2(100, 20));
    // A parentless control that is not the root keeps its rectangle.
    loose->UpdateLayout();
    EXPECT_EQ(loose->AbsolutePosition, NMath::Vector2(5, 6));

    // A new screen size through the device-reset path.
    g_Settings.uScreenWidth = 1600;
    g_Settings.uScreenHeight = 1200;
    Manager->OnResetDevice();
    EXPECT_EQ(Manager->RootWindow->AbsoluteSize, NMath::Vector2(1600, 1200));
    EXPECT_EQ(panel->AbsolutePosition, NMath::Vector2(400, 600));
    EXPECT_EQ(child->AbsoluteSize, NMath::Vector2(400, 300));
    EXPECT_EQ(menu->AbsoluteSize, NMath::Vector2(120, 90));
    EXPECT_EQ(item->AbsoluteSize, NMath::Vector2(100, 20));
    EXPECT_TRUE(menu->Heard("reset"));
}

TEST_F(UIControlTest, UpdateRelativeRecordsTheFractionsOfTheParent)
{
    CProbeControl* panel = Probe("panel", 100, 100, 200, 100);
    panel->UpdateRelative();
    EXPECT_EQ(panel->RelativePosition, NMath::Vector2(0.125f, 100.0f / 600.0f));
    EXPECT_EQ(panel->RelativeSize, NMath::Vector2(0.25f, 100.0f / 600.0f));
    // Under a parent without extent the fractions stay as they were (no division by 0).
    CProbeControl* flat = Probe("flat", 0, 0, 0, 0);
    CProbeControl* inside = Probe("inside", 0, 0, 10, 10, flat);
    inside->RelativePosition = {0.5f, 0.5f};
    inside->UpdateRelative();
    EXPECT_EQ(inside->RelativePosition, NMath::Vector2(0.5f, 0.5f));
    // A pixel-placed control gets the whole parent.
    panel->Relative = false;
    panel->UpdateRelative();
    EXPECT_EQ(panel->RelativeSize, NMath::Vector2(1, 1));
}

TEST_F(UIControlTest, DraggingStopsFlushWithTheParentsEdges)
{
    CProbeControl* parent = Probe("parent", 100, 100, 300, 200);
    CProbeControl* window = Probe("window", 150, 150, 100, 50, parent);
    CProbeControl* inner = Probe("inner", 160, 160, 10, 10, window);
    inner->RelativePosition = {0.1f, 0.2f};
    inner->RelativeSize = {0.1f, 0.2f};
    window->Drag({500, 0});
    EXPECT_EQ(window->AbsolutePosition, NMath::Vector2(300, 150));
    window->Drag({-1000, -1000});
    EXPECT_EQ(window->AbsolutePosition, NMath::Vector2(100, 100));
    // Its children follow by their relative rectangles.
    EXPECT_EQ(inner->AbsolutePosition, NMath::Vector2(110, 110));
    // Without a parent the screen bounds it.
    CProbeControl* loose = new CProbeControl(77);
    loose->Place(10, 10, 50, 50);
    Manager->AdoptControl(loose);
    loose->Drag({2000, 2000});
    EXPECT_EQ(loose->AbsolutePosition, NMath::Vector2(750, 550));
}

TEST_F(UIControlTest, RemovingAChildWhileDrawingStopsTheWalkAndRemovingAStrangerDoesNothing)
{
    CProbeControl* panel = Probe("panel", 0, 0, 10, 10);
    CProbeControl* a = Probe("a", 0, 0, 10, 10, panel);
    CProbeControl* b = Probe("b", 0, 0, 10, 10, panel);
    CProbeControl* stranger = new CProbeControl(500);
    Manager->AdoptControl(stranger);
    NInterface::RemoveChild(panel, stranger);
    EXPECT_EQ(panel->Children.size(), 2u);
    EXPECT_FALSE(panel->ChildrenChanged);

    // Drawing: the back child (b) first; its handler takes a out of the list.
    struct CRemover final : NInterface::CUIControl
    {
        void Render() override { NInterface::RemoveChild(Parent, Victim); }
        void OnMouseMove(const SUIMessage&) override {}
        void OnMouseDown(const SUIMessage&) override {}
        void OnMouseUp(const SUIMessage&) override {}
        void OnKey(const SUIMessage&) override {}
        void OnMessage5(const SUIMessage&) override {}
        void OnResetDevice() override {}
        void OnLostDevice() override {}
        NInterface::CUIControl* Victim = nullptr;
    };
    auto* remover = new CRemover();
    remover->Id = Manager->TakeNextControlId();
    remover->Victim = a;
    NInterface::AddChild(panel, remover);
    Manager->AdoptControl(remover);
    panel->Render();
    EXPECT_FALSE(a->Heard("render"));
    EXPECT_FALSE(b->Heard("render")); // the walk stopped after the remover
    EXPECT_EQ(panel->Children.size(), 2u);
    EXPECT_FALSE(panel->Drawing);
    EXPECT_FALSE(panel->ChildrenChanged);
}

TEST_F(UIControlTest, AHandlerMayReorderTheChildrenWhileTheMessageIsDelivered)
{
    // The press focuses (and so moves) the control in the middle of the walk.
    CProbeControl* panel = Probe("panel", 0, 0, 100, 100);
    Probe("a", 0, 0, 10, 10, panel);
    CProbeControl* b = Probe("b", 20, 0, 10, 10, panel);
    Probe("c", 40, 0, 10, 10, panel);
    MouseAt(25, 5);
    EXPECT_TRUE(Press());
    EXPECT_EQ(panel->Children.front(), b);
    EXPECT_EQ(panel->Children.size(), 3u);
}
