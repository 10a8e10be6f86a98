#pragma once
// What the editor's dialog windows share: a panel in pixels turned into fractions of the
// back buffer, its title, its buttons and lists, and a Close that hides everything the
// dialog made and lets the UI manager go of it. The controls belong to the UI manager and
// stay, hidden, in its list after the dialog is gone.

#include "core/NMathTypes.h"
#include "interface/UIWindow.h"

#include <memory>
#include <string>
#include <vector>

namespace NInterface
{
class CUIControl;
class CWindowControl;
class CButtonControl;
class CLabelControl;
class CListBoxControl;
class CTextBoxControl;

class CEditorDialog : public CUIWindow
{
public:
    static constexpr std::uint32_t kPanelColor = 0xBF444444;
    static constexpr std::uint32_t kButtonColor = 0xFF2E4A8C;

    // Hides every control the dialog made, then the UI manager lets go of the dialog.
    void Close() override;

    // The top-left corner that centres a panel of that size on the back buffer.
    static NMath::Vector2 Centred(const NMath::Vector2& size);
    // The button was clicked; its flag is cleared either way.
    static bool TakeClick(CButtonControl* button);
    CWindowControl* GetPanel() const { return Panel_; }

protected:
    // The panel under the root, given in pixels; null when it cannot be made.
    CWindowControl* MakePanel(const NMath::Vector2& position, const NMath::Vector2& size);
    CLabelControl* MakeTitle(const NMath::Vector2& position, const std::string& text);
    CLabelControl* MakeLabel(const NMath::Vector2& position, const std::string& text);
    CButtonControl* MakeButton(const NMath::Vector2& position, const NMath::Vector2& size,
                               const std::string& caption);
    // A white frame on the panel, without a picture.
    CWindowControl* MakeFrame(const NMath::Vector2& position, const NMath::Vector2& size);
    CTextBoxControl* MakeTextBox(const NMath::Vector2& position, float width,
                                 const std::string& prompt);
    // A visible list on the panel holding the rows in order (placed by the caller).
    CListBoxControl* MakeList(const std::vector<std::string>& rows);

    // The control is the dialog's: Close hides it.
    CUIControl* Keep(CUIControl* control);

    CWindowControl* Panel_ = nullptr;

private:
    std::vector<CUIControl*> Controls_;
    std::vector<CListBoxControl*> Lists_;
};

// Makes the dialog, lets it make its controls and installs it as the UI manager's window
// (modal: the modal flag is set). A dialog that cannot make its controls is closed again
// and not installed; false then, or without a UI manager.
bool OpenEditorDialog(std::unique_ptr<CEditorDialog> dialog, bool modal = true);
} // namespace NInterface
