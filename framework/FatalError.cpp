/*
 * Shows the error text in a box, testing the window and its handle because either may be missing.
 */
#include "framework/FatalError.h"

#include "framework/Globals.h"
#include "framework/Window.h"
#include "platform/Window.h"

void ShowFatalError(const std::string& text)
{
    if (!g_pWindow || !g_pWindow->GetHandle())
    {
        return;
    }
    NPlatform::ShowErrorBox(g_pWindow->GetHandle(), "ERROR",
                            text + "\n Check Errors.txt for more info");
}
