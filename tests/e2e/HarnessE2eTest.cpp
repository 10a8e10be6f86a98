// The end-to-end harness itself: a test process that dies leaves no X server behind, a
// screenshot counts only once its file is whole, and a picture that came out short is never
// read outside its pixels.

#include "support/KovE2e.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

using namespace std::chrono_literals;

namespace
{
// Gone, or a zombie that nobody has reaped yet (it no longer serves anything).
bool ProcessGone(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    if (!stat)
    {
        return true;
    }
    std::string line;
    std::getline(stat, line);
    const std::size_t close = line.rfind(')');
    return close == std::string::npos || close + 2 >= line.size() || line[close + 2] == 'Z';
}

TEST(HarnessE2eTest, ATestProcessThatAbortsLeavesNoXvfbBehind)
{
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        close(fds[0]);
        KovE2e::CVirtualDisplay display;
        const pid_t server = display.Start(320, 240) ? display.Pid() : -1;
        if (write(fds[1], &server, sizeof server) != sizeof server)
        {
            _exit(1);
        }
        std::abort(); // no destructor runs: only the server's tie to its parent ends it
    }
    close(fds[1]);
    pid_t server = -1;
    const ssize_t got = read(fds[0], &server, sizeof server);
    close(fds[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status));
    ASSERT_EQ(got, ssize_t(sizeof server));
    ASSERT_GT(server, 0) << "the child's Xvfb did not start";
    const bool gone = KovE2e::WaitUntil([&] { return ProcessGone(server); }, 10s);
    if (!gone)
    {
        kill(server, SIGKILL);
    }
    EXPECT_TRUE(gone) << "Xvfb " << server << " outlived the test process that started it";
}

TEST(HarnessE2eTest, APngCountsOnlyWhenItIsWhole)
{
    const std::string signature("\x89PNG\r\n\x1a\n", 8);
    const std::string end("\0\0\0\0IEND\xae\x42\x60\x82", 12);
    const std::string body(100, 'x');
    EXPECT_TRUE(KovE2e::IsCompletePng(signature + body + end));
    EXPECT_FALSE(KovE2e::IsCompletePng(""));
    EXPECT_FALSE(KovE2e::IsCompletePng(signature + body)); // still being written
    EXPECT_FALSE(KovE2e::IsCompletePng(signature + body + end.substr(0, 8)));
    EXPECT_FALSE(KovE2e::IsCompletePng(body + end)); // not a PNG
}

TEST(HarnessE2eTest, PixelsOutsideAPictureReadAsBlackNotOutsideItsBuffer)
{
    KovE2e::SImage empty; // what ReadImage gives for a file that came late
    EXPECT_FALSE(empty.HasSize(1280, 800));
    const std::uint8_t* p = empty.At(640, 400);
    EXPECT_EQ(p[0] + p[1] + p[2], 0);

    KovE2e::SImage tiny;
    tiny.width = 2;
    tiny.height = 1;
    tiny.rgb = std::string("\x01\x02\x03\x04\x05\x06", 6);
    EXPECT_TRUE(tiny.HasSize(2, 1));
    EXPECT_EQ(tiny.At(1, 0)[2], 6);
    for (const auto& [x, y] : {std::pair{2, 0}, std::pair{0, 1}, std::pair{-1, 0}})
    {
        const std::uint8_t* q = tiny.At(x, y);
        EXPECT_EQ(q[0] + q[1] + q[2], 0) << x << "," << y;
    }
}
} // namespace
