#include "network/GameMessageRoute.h"

#include "core/Globals.h"
#include "game/GameLogic.h"

namespace NNetwork
{
namespace
{
// Into the game logic's queue, as the game's own records: its handlers hand 16 and 17 back
// to the network object and print chat.
class CGameMessageRoute final : public IReceivedMessageSink
{
public:
    void PostReceivedMessage(SDeliveredMessage message) override
    {
        if (!g_pGameLogic)
        {
            return;
        }
        g_pGameLogic->PostReceivedRecord(message.Record.data(), message.Record.size(),
                                         message.Source);
    }
};
} // namespace

IReceivedMessageSink& GameMessageRoute()
{
    static CGameMessageRoute route;
    return route;
}
} // namespace NNetwork
