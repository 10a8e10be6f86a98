/*
 * Holds the single services pointer behind these two functions; it is never deleted here.
 */
#include "ai/GameServices.h"

namespace NAI
{
namespace
{
IGameServices* g_Services = nullptr;
} // namespace

IGameServices* GetGameServices()
{
    return g_Services;
}

void SetGameServices(IGameServices* services)
{
    g_Services = services;
}
} // namespace NAI
