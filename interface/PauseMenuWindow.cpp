#include "interface/PauseMenuWindow.h"

#include "core/Globals.h"
#include "interface/UIManager.h"

namespace NInterface
{
void CPauseMenuWindow::Close()
{
    if (g_pUIManager)
    {
        g_pUIManager->DeleteModalWindow(this);
    }
}
} // namespace NInterface
