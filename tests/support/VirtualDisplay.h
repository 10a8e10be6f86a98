#pragma once
// Tests that open windows need an X display. When DISPLAY is not set (CI, a plain shell),
// the first call starts a private Xvfb for the rest of the test process and points DISPLAY
// at it; the server is stopped when the process exits.

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace KovTest
{
class CVirtualDisplay
{
public:
    static bool Ensure()
    {
        static CVirtualDisplay display;
        return display.m_Ready;
    }

private:
    CVirtualDisplay()
    {
        const char* existing = std::getenv("DISPLAY");
        if (existing && *existing)
        {
            m_Ready = true;
            return;
        }
        // A display number unlikely to be taken, moved on while one is.
        for (int number = 90 + int(getpid() % 400); number < 1000 && !m_Ready; number += 7)
        {
            // Built by appending: GCC 12's -Wrestrict misfires on "literal" + string at -O3.
            const std::string digits = std::to_string(number);
            std::string socket = "/tmp/.X11-unix/X";
            socket += digits;
            std::string lock = "/tmp/.X";
            lock += digits;
            lock += "-lock";
            struct stat info;
            if (stat(socket.c_str(), &info) == 0 || stat(lock.c_str(), &info) == 0)
            {
                continue;
            }
            std::string name = ":";
            name += digits;
            const pid_t child = fork();
            if (child == 0)
            {
                std::freopen("/dev/null", "w", stderr);
                std::freopen("/dev/null", "w", stdout);
                execlp("Xvfb", "Xvfb", name.c_str(), "-screen", "0", "1280x800x24", "-nolisten",
                       "tcp", static_cast<char*>(nullptr));
                _exit(127);
            }
            if (child < 0)
            {
                return;
            }
            for (int wait = 0; wait < 100; ++wait)
            {
                if (stat(socket.c_str(), &info) == 0)
                {
                    m_Server = child;
                    setenv("DISPLAY", name.c_str(), 1);
                    m_Ready = true;
                    break;
                }
                int status = 0;
                if (waitpid(child, &status, WNOHANG) == child)
                {
                    break; // that number was taken after all
                }
                usleep(50 * 1000);
            }
            if (!m_Ready && m_Server == 0)
            {
                kill(child, SIGTERM);
                waitpid(child, nullptr, 0);
            }
        }
    }

    ~CVirtualDisplay()
    {
        if (m_Server > 0)
        {
            kill(m_Server, SIGTERM);
            waitpid(m_Server, nullptr, 0);
        }
    }

    bool m_Ready = false;
    pid_t m_Server = 0;
};
} // namespace KovTest
