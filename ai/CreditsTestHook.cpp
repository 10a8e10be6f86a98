#include "ai/CreditsTestHook.h"

#include "core/Globals.h"
#include "object/ObjectFactory.h"

#include <cstdlib>

namespace NAI
{
// Creates the "CreditsCrawl" object if the environment variable is set, whatever its value, and
// the object factory exists.
bool StartTestCreditsIfRequested()
{
    if (!std::getenv("KOV_TEST_CREDITS") || !g_pObjectFactory)
    {
        return false;
    }
    return g_pObjectFactory->CreateObject("CreditsCrawl") != nullptr;
}
} // namespace NAI
