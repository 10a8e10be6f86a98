#pragma once
// What every fuzz target shares: reports kept quiet (a reader logs every flaw of every input,
// thousands a second), and a file of the process for the readers that take a path.

#include "core/ReportHelpers.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace KovFuzz
{
// Swallows every report; installed once by QuietReports.
class CQuietSink : public IReportSink
{
public:
    void ReportError(const std::string&) override {}
    void Print(const std::string&) override {}
    void ShowFatalError(const std::string&) override {}
};

inline void QuietReports()
{
    static CQuietSink sink;
    InstallReportSink(&sink);
}

// A file in /tmp named for the process and the extension the reader expects, rewritten with
// each input and removed when the process ends normally.
class CInputFile
{
public:
    explicit CInputFile(const std::string& extension)
        : Path_("/tmp/kov-fuzz-" + std::to_string(getpid()) + extension)
    {
    }
    ~CInputFile() { std::remove(Path_.c_str()); }
    CInputFile(const CInputFile&) = delete;
    CInputFile& operator=(const CInputFile&) = delete;

    const std::string& Write(const std::uint8_t* data, std::size_t size)
    {
        std::ofstream(Path_, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(data), std::streamsize(size));
        return Path_;
    }

private:
    std::string Path_;
};

inline std::vector<std::uint8_t> Bytes(const std::uint8_t* data, std::size_t size)
{
    return std::vector<std::uint8_t>(data, data + size);
}
} // namespace KovFuzz
