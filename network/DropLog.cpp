/*
 * Counts every refusal but logs each pair of source and reason only once, remembering at most 256
 * pairs.
 */
#include "network/DropLog.h"

#include "core/ReportHelpers.h"
#include "network/AddressText.h"

namespace NNetwork
{
void CDropLog::Report(std::uint32_t source, const std::string& what, const std::string& why)
{
    ++DropCount_;
    // what is not part of the key, so the same reason given for something else stays silent.
    std::pair<std::uint32_t, std::string> key(source, why);
    if (Logged_.count(key))
    {
        return;
    }
    if (Logged_.size() == kMaxRemembered)
    {
        if (!FullReported_)
        {
            LogError("Network: too many kinds of bad datagrams; further ones are not logged");
            FullReported_ = true;
        }
        return;
    }
    Logged_.insert(std::move(key));
    LogError("Network: dropped " + what + " from " + FormatAddress(source) + ": " + why);
}
} // namespace NNetwork
