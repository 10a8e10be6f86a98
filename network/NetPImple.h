#pragma once
// Placeholder for the network object (network subsystem). The application holds it through
// a pointer that stays null until a console command picks a role; the host and client
// roles derive from it, so it is deleted through this base: the destructor is virtual.

#include <cstdint>

namespace NNetwork
{
class CNetPImple
{
public:
    virtual ~CNetPImple() = default;
    // Placeholder: no socket yet; always succeeds.
    virtual bool Init() { return true; }
    // Placeholder: the per-frame update of the role does nothing.
    virtual void Update() {}
    // This machine's IPv4 address in network byte order; 0 while unknown.
    virtual std::uint32_t GetOwnAddress() const { return 0; }
};
} // namespace NNetwork
