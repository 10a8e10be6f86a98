// Program entry point: seeds the game's generator, builds the application, starts it up
// and runs the main loop. A failed start-up exits with -1 (status 255), a normal end with 0.

#include "core/Globals.h"
#include "framework/Application.h"
#include "platform/HelperProcess.h"
#include "platform/Random.h"

#include <ctime>

int main()
{
    // Before anything opens a window or starts a thread: the helper forked now shows the
    // error box and forks the mesh importer's checks for the game.
    NPlatform::StartHelperProcess();
    NPlatform::SRand(static_cast<std::uint32_t>(std::time(nullptr)));
    int status = 0;
    {
        CApplication application;
        g_pApplication = &application;
        if (application.Init())
        {
            application.Run();
        }
        else
        {
            status = -1;
        }
    }
    g_pApplication = nullptr;
    return status;
}
