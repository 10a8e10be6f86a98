#pragma once
// Placeholder for the pause menu dialog (user interface subsystem): it makes no controls yet;
// closing it only lets the UI manager go of it.

#include "interface/UIWindow.h"

namespace NInterface
{
class CPauseMenuWindow : public CUIWindow
{
public:
    // Placeholder: no panel, buttons or sensitivity bar yet.
    bool Create() override { return true; }
    // Placeholder: nothing to read.
    void Update() override {}
    // Lets the UI manager go of the dialog (there are no controls to hide yet).
    void Close() override;
};
} // namespace NInterface
