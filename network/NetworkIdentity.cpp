/*
 * Works out the name and addresses this machine uses on the network. ReadNetworkIdentity takes the
 * host name and the interface list from the platform, picks an own address with ChooseOwnAddress,
 * and lets a valid override replace it.
 */
#include "network/NetworkIdentity.h"

#include "core/ReportHelpers.h"
#include "network/AddressText.h"
#include "network/NetworkConstants.h"

namespace NNetwork
{
std::uint32_t ChooseOwnAddress(const std::vector<NPlatform::SInterfaceAddress>& interfaces)
{
    for (const NPlatform::SInterfaceAddress& entry : interfaces)
    {
        // List order decides: with a loopback entry first, then an adapter that is down, then one
        // that qualifies, the third is taken.
        if (entry.Up && !entry.Loopback && entry.BroadcastCapable && entry.Address != 0)
        {
            return entry.Address;
        }
    }
    return 0;
}

std::string NetworkHostName(const std::string& fullName)
{
    // Not shortened: 14 characters pass whole, 15 give an empty name.
    return fullName.size() > kMaxHostNameLength ? std::string() : fullName;
}

SNetworkIdentity ReadNetworkIdentity(const std::string& addressOverride, std::uint32_t version)
{
    SNetworkIdentity identity;
    identity.GameVersion = version;
    identity.HostName = NetworkHostName(NPlatform::ReadHostName());
    const std::vector<NPlatform::SInterfaceAddress> interfaces =
        NPlatform::ListInterfaceAddresses();
    identity.OwnAddress = ChooseOwnAddress(interfaces);
    if (!addressOverride.empty())
    {
        // Parsed into a separate variable, so a bad override leaves the interface's choice
        // untouched.
        std::uint32_t address = 0;
        if (ParseDottedAddress(addressOverride, address))
        {
            identity.OwnAddress = address;
        }
        else
        {
            LogError("Settings: sNetworkAddress \"" + addressOverride +
                     "\" is not an IPv4 address; the interface's address is used");
        }
    }
    // Unlike the choice above, this takes in every interface, also loopback ones and those that
    // are down.
    for (const NPlatform::SInterfaceAddress& entry : interfaces)
    {
        identity.LocalAddresses.push_back(entry.Address);
    }
    // An override may match no interface, so it is added explicitly; otherwise the list simply
    // holds that address twice.
    identity.LocalAddresses.push_back(identity.OwnAddress);
    return identity;
}
} // namespace NNetwork
