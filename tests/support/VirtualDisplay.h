#pragma once
// Private Xvfb servers for tests that open windows. CXvfbServer starts one of a given size;
// Xvfb takes a free display number itself (-displayfd) and reports it once clients can
// connect, and ends with the process that started it (a parent-death signal), aborts
// included. CVirtualDisplay::Ensure gives the unit tests a display for the rest of the
// process: the one in DISPLAY when that is set, else a 1280x800 server of their own, stopped
// when the process exits.

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/prctl.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>

namespace KovTest
{
class CXvfbServer
{
public:
    CXvfbServer() = default;
    ~CXvfbServer() { Stop(); }
    CXvfbServer(const CXvfbServer&) = delete;
    CXvfbServer& operator=(const CXvfbServer&) = delete;

    // Starts a width x height x 24 screen and waits (up to 20 s) until clients can connect.
    bool Start(int width, int height)
    {
        Stop();
        int pipeFds[2];
        if (pipe(pipeFds) != 0)
        {
            return false;
        }
        // Strings built by appending to a fresh one: GCC 12's -Wrestrict misfires at -O3 on
        // "literal" + string and on assigning a literal to a member.
        std::string screen = std::to_string(width);
        screen += 'x';
        screen += std::to_string(height);
        screen += "x24";
        const std::string fd = std::to_string(pipeFds[1]);
        const pid_t parent = getpid();
        const pid_t pid = fork();
        if (pid < 0)
        {
            close(pipeFds[0]);
            close(pipeFds[1]);
            return false;
        }
        if (pid == 0)
        {
            // The server ends with the test process, however that ends (an abort, a
            // sanitizer's exit, a kill): no Xvfb outlives the run.
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            if (getppid() != parent)
            {
                _exit(127);
            }
            close(pipeFds[0]);
            const int devNull = open("/dev/null", O_RDWR);
            dup2(devNull, STDIN_FILENO);
            dup2(devNull, STDOUT_FILENO);
            dup2(devNull, STDERR_FILENO);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(),
                   "-nolisten", "tcp", "-noreset", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(pipeFds[1]);
        Pid_ = pid;
        const std::string number = ReadDisplayNumber(pipeFds[0]);
        close(pipeFds[0]);
        if (number.empty())
        {
            Stop();
            return false;
        }
        std::string name = ":";
        name += number;
        Name_ = std::move(name);
        return true;
    }

    // Ends the server (SIGTERM, SIGKILL after 5 s) and reaps it.
    void Stop()
    {
        if (Pid_ > 0)
        {
            kill(Pid_, SIGTERM);
            if (!Reap(std::chrono::seconds(5)))
            {
                kill(Pid_, SIGKILL);
                Reap(std::chrono::seconds(5));
            }
        }
        Pid_ = -1;
        Name_.clear();
    }

    // ":N"; empty while not started.
    const std::string& Name() const { return Name_; }
    // The server's process id; -1 while not started.
    pid_t Pid() const { return Pid_; }

private:
    // The digits Xvfb writes, with its line feed, once it accepts clients; empty when it ends
    // or the wait times out first.
    static std::string ReadDisplayNumber(int fd)
    {
        std::string number;
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (number.find('\n') == std::string::npos)
        {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                end - std::chrono::steady_clock::now());
            if (left.count() <= 0)
            {
                return {};
            }
            pollfd ready{fd, POLLIN, 0};
            const int polled = poll(&ready, 1, int(left.count()));
            if (polled < 0 && errno == EINTR)
            {
                continue;
            }
            char buffer[32];
            const ssize_t n = polled > 0 ? read(fd, buffer, sizeof buffer) : 0;
            if (n <= 0)
            {
                return {}; // the server ended (end of the pipe) or the wait failed
            }
            number.append(buffer, std::size_t(n));
        }
        number.erase(number.find_first_of("\r\n"));
        return number;
    }

    // Waits for the server to end; false when it still runs after the timeout. A server that
    // is no child any more (already reaped) counts as ended.
    bool Reap(std::chrono::milliseconds timeout)
    {
        const auto end = std::chrono::steady_clock::now() + timeout;
        for (;;)
        {
            const pid_t done = waitpid(Pid_, nullptr, WNOHANG);
            if (done != 0 && !(done < 0 && errno == EINTR))
            {
                return true;
            }
            if (std::chrono::steady_clock::now() >= end)
            {
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }

    pid_t Pid_ = -1;
    std::string Name_;
};

class CVirtualDisplay
{
public:
    // Whether a display is there: DISPLAY as set, or a server started on the first call.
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
        if (m_Server.Start(1280, 800))
        {
            setenv("DISPLAY", m_Server.Name().c_str(), 1);
            m_Ready = true;
        }
    }

    CXvfbServer m_Server;
    bool m_Ready = false;
};
} // namespace KovTest
