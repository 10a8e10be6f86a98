#pragma once
// The error-log lines for what the network refuses from other machines. Each kind of refusal
// is logged the first time it comes from an address and counted silently after that, so a
// machine that keeps sending bad datagrams cannot fill the log.

#include <cstdint>
#include <set>
#include <string>
#include <utility>

namespace NNetwork
{
class CDropLog
{
public:
    // Logs "Network: dropped <what> from a.b.c.d: <why>" unless this why already came from
    // that address.
    void Report(std::uint32_t source, const std::string& what, const std::string& why);

    std::size_t GetDropCount() const { return DropCount_; }

private:
    static constexpr std::size_t kMaxRemembered = 256;

    std::set<std::pair<std::uint32_t, std::string>> Logged_;
    std::size_t DropCount_ = 0;
    bool FullReported_ = false;
};
} // namespace NNetwork
