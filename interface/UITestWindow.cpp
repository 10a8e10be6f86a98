/*
 * Builds a small window of controls on request and turns what happens to them into lines of debug
 * output. OpenTestWindowIfRequested makes the window, hands it to the UI manager and shows the
 * pointer. From then on the manager's frame update drives it: each Update compares the controls
 * with the values last reported and prints only the differences. The controls belong to the UI
 * manager, so the window's pointers to them are plain.
 */
#include "interface/UITestWindow.h"

#include "core/Globals.h"
#include "core/ReportHelpers.h"
#include "interface/ButtonControl.h"
#include "interface/ControlFactory.h"
#include "interface/LabelControl.h"
#include "interface/ListBoxControl.h"
#include "interface/ScrollBarControl.h"
#include "interface/TextBoxControl.h"
#include "interface/UIManager.h"
#include "interface/WindowControl.h"
#include "object/ObjectFactory.h"
#include "platform/DebugOutput.h"

#include <cstdlib>
#include <memory>
#include <string>

namespace NInterface
{
namespace
{
constexpr int kRows = 20;

void Report(const std::string& text)
{
    NPlatform::DebugOutput("UI test: " + text + "\n");
}

// A new object per call, so no two controls here share a picture; null while there is no object
// factory.
NObject::CGameObject* Picture()
{
    return g_pObjectFactory ? g_pObjectFactory->CreateObject(kWindowDefinition) : nullptr;
}

class CUITestWindow final : public CUIWindow
{
public:
    bool Create() override
    {
        Panel_ = CreateWindowControl(nullptr, {0.3f, 0.2f}, {0.4f, 0.6f}, 0xBF444444, Picture(),
                                     true, -1.0f, 0.0f, true);
        if (!Panel_)
        {
            return false;
        }
        CreateLabelControl(Panel_, {0.05f, 0.02f}, "User interface test", -1.0f, 0.0f, 0.9f, 0.1f);
        Button_ = CreateButtonControl(Panel_, {0.05f, 0.12f}, Picture(), "Click me", true, true,
                                      0.4f, 0.1f);
        if (!Button_)
        {
            // Update reads the button, the box and the list without null checks, so Create must
            // fail when one is missing.
            return false;
        }
        // Dark, so that the white caption shows.
        Button_->NormalColor = 0xFF2E4A8C;
        Box_ = CreateTextBoxControl(Panel_, {0.05f, 0.3f}, "Type here", Picture(), 0.9f);
        List_ = CreateListBoxControl(Panel_);
        if (!Box_ || !List_)
        {
            return false;
        }
        List_->Visible = true;
        for (int row = 1; row <= kRows; ++row)
        {
            List_->AddItem(CreateListItemControl(List_, "Row " + std::to_string(row)));
        }
        // The list is placed in pixels from the panel's corner, unlike the other controls, whose
        // positions are fractions: a panel at (300, 150) puts it at (320, 370).
        List_->MoveTo({Panel_->AbsolutePosition.x + 20.0f, Panel_->AbsolutePosition.y + 220.0f});
        // Taken from the box itself, so the starting text does not count as a change.
        LastText_ = Box_->Text;
        return true;
    }

    void Update() override
    {
        const NMath::Vector2 pointer = g_pUIManager->MousePosition;
        // The comparison is on the unrounded position but the report drops the fraction, so a move
        // from 640.2 to 640.7 prints "640" again.
        if (!(pointer == LastPointer_))
        {
            LastPointer_ = pointer;
            Report("pointer " + std::to_string(int(pointer.x)) + " " +
                   std::to_string(int(pointer.y)));
        }
        if (Button_->Clicked)
        {
            // The flag stays set until it is cleared here; without this one click would be
            // reported every frame.
            Button_->Clicked = false;
            Report("button clicked");
        }
        if (Box_->Text != LastText_)
        {
            LastText_ = Box_->Text;
            Report("text [" + LastText_ + "]");
        }
        // LastPosition_ starts at 0, so a list still at its top reports nothing.
        if (List_->ScrollBar && List_->ScrollBar->Position != LastPosition_)
        {
            LastPosition_ = List_->ScrollBar->Position;
            Report("list at " + std::to_string(LastPosition_));
        }
        const std::string selected = List_->GetSelectedText();
        if (selected != LastSelected_)
        {
            LastSelected_ = selected;
            Report("selected " + selected);
        }
    }

    void Close() override
    {
        for (CUIControl* control :
             {static_cast<CUIControl*>(Panel_), static_cast<CUIControl*>(Button_),
              static_cast<CUIControl*>(Box_)})
        {
            if (control)
            {
                control->Visible = false;
            }
        }
        if (List_)
        {
            List_->Hide();
        }
        // Kept last: the manager lets go of the window here and deletes it at the start of its
        // next Update.
        g_pUIManager->DeleteModalWindow(this);
    }

private:
    CWindowControl* Panel_ = nullptr;
    CButtonControl* Button_ = nullptr;
    CTextBoxControl* Box_ = nullptr;
    CListBoxControl* List_ = nullptr;
    NMath::Vector2 LastPointer_{-1.0f, -1.0f};
    std::string LastText_;
    std::int32_t LastPosition_ = 0;
    std::string LastSelected_;
};
} // namespace

bool OpenTestWindowIfRequested()
{
    if (!std::getenv("KOV_TEST_UI") || !g_pUIManager)
    {
        return false;
    }
    auto window = std::make_unique<CUITestWindow>();
    if (!window->Create())
    {
        LogError("UI test: the test window could not be made");
        return false;
    }
    g_pUIManager->SetModalWindow(std::move(window), false);
    // Also needed for input: mouse messages enter the tree only while InputActive is set, which
    // showing the pointer does.
    g_pUIManager->ShowMousePointer(true);
    // Printed last, so whoever waits for this line finds the window installed and the pointer
    // shown.
    Report("ready");
    return true;
}
} // namespace NInterface
