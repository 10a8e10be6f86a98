#pragma once
// Placeholder for the pause menu dialog (user interface subsystem).

#include "interface/UIWindow.h"

namespace NInterface
{
class CPauseMenuWindow : public CUIWindow
{
};
} // namespace NInterface
