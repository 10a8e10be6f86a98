/*
 * Turns the system's interface list and host name into plain values, with an empty result standing
 * for a failed call.
 */
#include "platform/net/LocalMachine.h"

#include <climits>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace NPlatform
{
std::vector<SInterfaceAddress> ListInterfaceAddresses()
{
    std::vector<SInterfaceAddress> result;
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0)
    {
        return result;
    }
    for (const ifaddrs* entry = list; entry; entry = entry->ifa_next)
    {
        // An interface can have no address and a null ifa_addr, so the null test must come before
        // the family is read.
        if (!entry->ifa_addr || entry->ifa_addr->sa_family != AF_INET)
        {
            continue;
        }
        SInterfaceAddress address;
        address.Address = reinterpret_cast<const sockaddr_in*>(entry->ifa_addr)->sin_addr.s_addr;
        address.Up = (entry->ifa_flags & IFF_UP) != 0;
        address.Loopback = (entry->ifa_flags & IFF_LOOPBACK) != 0;
        address.BroadcastCapable = (entry->ifa_flags & IFF_BROADCAST) != 0;
        result.push_back(address);
    }
    ::freeifaddrs(list);
    return result;
}

std::string ReadHostName()
{
    // The last byte stays zero because gethostname is given one less, so the name is terminated
    // even when it is cut.
    char name[HOST_NAME_MAX + 1] = {};
    if (::gethostname(name, sizeof name - 1) != 0)
    {
        return {};
    }
    return name;
}
} // namespace NPlatform
