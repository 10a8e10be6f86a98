#include "network/GameMessageRoute.h"

#include "core/Globals.h"
#include "core/ReportHelpers.h"
#include "network/HandshakeMessages.h"

#include <cstring>

namespace NNetwork
{
namespace
{
// Until the game logic has its message queue, received records go where its handlers will
// send them: the handshake back to the network object and chat onto the console. The other
// records have no handler to reach yet and are dropped.
class CGameMessageRoute final : public IReceivedMessageSink
{
public:
    void PostReceivedMessage(SDeliveredMessage message) override
    {
        const RecordBytes& record = message.Record;
        CNetPImple* network = g_ppNetwork ? g_ppNetwork->get() : nullptr;
        switch (RecordId(record.data()))
        {
        case kGameBroadcastId:
            if (network)
            {
                network->OnGameBroadcast(record.data(), record.size());
            }
            break;
        case kConnectMessageId:
            if (network)
            {
                network->OnConnectMessage(record.data(), record.size());
            }
            break;
        case 15:
            // The filter made sure the text ends inside the record.
            ConsolePrint(reinterpret_cast<const char*>(record.data() + kRecordHeaderSize));
            break;
        default:
            break;
        }
    }
};
} // namespace

IReceivedMessageSink& GameMessageRoute()
{
    static CGameMessageRoute route;
    return route;
}
} // namespace NNetwork
