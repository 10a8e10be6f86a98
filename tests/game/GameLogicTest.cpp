// The game logic's queue and tables: records are handled in posting order, records posted
// by a handler in the same frame, bad ids are refused and logged while the rest goes on;
// the handler table, the collision-response table, the paint effects and the component
// lists.

#include "GameTestSupport.h"

#include "game/GameMessageWire.h"

#include <gtest/gtest.h>

using namespace KovTest;
using NObject::CGameObject;

namespace
{
// Chat messages serve as probes. Handling one writes its text to the log, so the order of the
// printed lines shows the order in which the queue was worked through.
class GameLogicTest : public GameTest
{
protected:
    void Chat(const std::string& text)
    {
        auto chat = MakeGameMessage<SChatMessage>();
        chat->Text = text;
        Post(std::move(chat));
    }

    // The chat lines printed, in order.
    std::vector<std::string> Printed() const
    {
        std::vector<std::string> lines;
        for (const std::string& line : Logs.Lines())
        {
            // Searching backwards from position 0 can match only at the start, so this is a test
            // for a prefix. It is the reason why every chat text in these tests begins with "chat
            // ".
            if (line.rfind("chat ", 0) == 0)
            {
                lines.push_back(line);
            }
        }
        return lines;
    }
};

// A record that posts another while it is handled: a chat whose handler the test drives
// through the network's broadcast hand-over.
class CPostingNetwork : public CFakeNetwork
{
public:
    void OnGameBroadcast(const SGameBroadcastMessage& message) override
    {
        // The base notes the broadcast first, which is what lets the test count it.
        CFakeNetwork::OnGameBroadcast(message);
        auto chat = MakeGameMessage<SChatMessage>();
        chat->Text = "chat posted by a handler";
        // This posts while the logic is in the middle of emptying its queue, so the queue must put
        // up with growing during that loop.
        g_pGameLogic->PostGameMessage(std::move(chat));
    }
};
} // namespace

TEST_F(GameLogicTest, RecordsAreHandledInPostingOrderAndTheQueueEmpties)
{
    Chat("chat 1");
    Chat("chat 2");
    Chat("chat 3");
    EXPECT_EQ(Logic.GetQueuedMessageCount(), 3u);
    // Posting alone handles nothing; the lines appear only after the update.
    EXPECT_TRUE(Printed().empty());
    Logic.Update();
    EXPECT_EQ(Printed(), (std::vector<std::string>{"chat 1", "chat 2", "chat 3"}));
    EXPECT_EQ(Logic.GetQueuedMessageCount(), 0u);
}

TEST_F(GameLogicTest, ARecordPostedByAHandlerIsHandledInTheSameFrame)
{
    CPostingNetwork network;
    Host.Network = &network;
    Chat("chat before");
    Post(MakeGameMessage<SGameBroadcastMessage>());
    Chat("chat after");
    Logic.Update();
    // The new message joins the end of the queue, so it comes after "chat after", which was
    // already waiting when the broadcast was handled.
    EXPECT_EQ(Printed(),
              (std::vector<std::string>{"chat before", "chat after", "chat posted by a handler"}));
    EXPECT_EQ(network.Broadcasts.size(), 1u);
    // Host keeps a plain pointer to the local network object, so it is cleared before that object
    // goes out of scope.
    Host.Network = nullptr;
}

TEST_F(GameLogicTest, BadIdsAreLoggedAndDeletedAndTheRestGoesOn)
{
    Post(std::make_unique<SPlainMessage>(24));
    Chat("chat a");
    Post(std::make_unique<SPlainMessage>(-1));
    Post(std::make_unique<SPlainMessage>(MSG_UNUSED_10)); // no handler
    // A header-only record with the id of one that has fields is not handed to that
    // handler.
    Post(std::make_unique<SPlainMessage>(MSG_PLAYER_MOVE));
    Chat("chat b");
    Logic.Update();
    // The four are the ids 24 and -1, the id without a handler and the move record without its
    // fields. The two chats between them must still come through in order.
    EXPECT_EQ(Logs.ErrorCount("Invalid Message received by Game Logic"), 4);
    EXPECT_EQ(Printed(), (std::vector<std::string>{"chat a", "chat b"}));
}

TEST_F(GameLogicTest, RecordsWithoutEffectAreConsumedSilently)
{
    // These ids differ from the one without a handler in the test above: they are accepted, do
    // nothing here and log no error.
    for (std::int32_t id :
         {MSG_NONE, MSG_UNUSED_4, MSG_UNUSED_5, MSG_PLAYER_EVENT, MSG_SHOOTING_SOUND})
    {
        Post(std::make_unique<SPlainMessage>(id));
    }
    Logic.Update();
    EXPECT_EQ(Logs.ErrorCount(), 0);
    EXPECT_EQ(Logic.GetQueuedMessageCount(), 0u);
}

TEST_F(GameLogicTest, HandshakeRecordsGoToTheNetworkObjectWhenThereIsOne)
{
    auto broadcast = MakeGameMessage<SGameBroadcastMessage>();
    broadcast->HostName = "far";
    Post(std::move(broadcast));
    Logic.Update(); // no network object: dropped
    CFakeNetwork network;
    Host.Network = &network;
    auto again = MakeGameMessage<SGameBroadcastMessage>();
    again->HostName = "near";
    Post(std::move(again));
    auto connect = MakeGameMessage<SConnectMessage>();
    connect->SenderName = "peer";
    Post(std::move(connect));
    Logic.Update();
    // Only the second broadcast arrives. The first was used up by the update that had no network
    // object and is not kept for later.
    EXPECT_EQ(network.Broadcasts, std::vector<std::string>{"near"});
    EXPECT_EQ(network.Connects, std::vector<std::string>{"peer"});
    EXPECT_EQ(Logs.ErrorCount(), 0);
    Host.Network = nullptr;
}

TEST_F(GameLogicTest, TheCollisionResponseTableIsTheSymmetricPairTable)
{
    using L = CGameLogic;
    const L::CollisionResponse S = &L::OnCollisionRayMessage, H = &L::OnCollisionReflectProjectile,
                               Q = &L::OnCollisionReflectOriented,
                               R = &L::OnCollisionReflectParticle, C = &L::OnCollisionObjectMessage,
                               G = &L::OnCollisionObjectIntMessage,
                               V = &L::OnCollisionInvisibleWall, O = &L::OnCollisionNothing,
                               _ = nullptr;
    // Rows and columns: environment, player, projectile, enemy, trigger, particle, wall.
    const L::CollisionResponse table[7][7] = {
        {_, S, H, S, _, Q, _}, {S, O, H, C, G, R, V}, {H, H, _, H, _, _, _}, {S, C, H, O, _, R, _},
        {_, G, _, _, _, _, _}, {Q, R, _, R, _, _, _}, {_, V, _, _, _, _, _},
    };
    // The table is written out in full, so each pair is checked in both orders. Player and
    // trigger, for instance, give G at [1][4] and at [4][1].
    for (int a = 0; a < 7; ++a)
    {
        for (int b = 0; b < 7; ++b)
        {
            EXPECT_TRUE(Logic.GetCollisionResponse(a, b) == table[a][b]) << a << ", " << b;
        }
    }
    // Valid types run from 0 to 6, so -1 and 7 are the nearest values outside on either end.
    // Either argument may be the bad one.
    EXPECT_EQ(Logic.GetCollisionResponse(-1, 0), nullptr);
    EXPECT_EQ(Logic.GetCollisionResponse(0, 7), nullptr);
    EXPECT_EQ(Logic.GetCollisionResponse(Physics_::NoCollisionType, 1), nullptr);
}

TEST_F(GameLogicTest, ContactsOfAnyTypesAreHandedOverWithoutHarm)
{
    // Types outside the table (8 means none) must not index past it.
    Physics_::CollisionData contact;
    // Against a player (1), the types 0, 1 and 6 have a response, and the other four lie outside
    // the table.
    for (std::int32_t a : {-3, 0, 1, 6, 7, 8, 1000})
    {
        contact.collisionTypeA = a;
        contact.collisionTypeB = 1;
        // The contacts go in through the physics world, so it is the update that fetches them and
        // looks up the response, and not the test as in Respond.
        Physics.GetWorld()->AddContact(contact);
    }
    Logic.Update();
    EXPECT_EQ(Logs.ErrorCount(), 0);
}

TEST_F(GameLogicTest, PaintEffectsAreRegisteredByName)
{
    const auto& effects = Logic.GetPaintEffects();
    // Fatal, because at() throws when a name is missing. The exact count also means that a newly
    // registered effect has to be added to this test.
    ASSERT_EQ(effects.size(), 2u);
    EXPECT_TRUE(effects.at("NOT_FOUND") == &CGameLogic::EffectNotFound);
    EXPECT_TRUE(effects.at("RESET") == &CGameLogic::EffectReset);
}

TEST_F(GameLogicTest, ComponentListsDropTheDeadAndKeepTheRest)
{
    const NObject::TransformComponent transform;
    AddPrototype("thing", {&transform});
    CGameObject* a = Factory.CreateObject("thing");
    CGameObject* b = Factory.CreateObject("thing");
    CGameObject* c = Factory.CreateObject("thing");
    GameObjectList first, buffs;
    first.push_back(a);
    first.push_back(b);
    buffs.push_back(c);
    // The call adds the new objects to the lists the logic already holds; it does not replace
    // them, as the second call below shows.
    Logic.UpdateComponentLists(first, buffs);
    EXPECT_EQ(Logic.GetPaintDetectionObjects().size(), 2u);
    EXPECT_EQ(Logic.GetBuffObjects().size(), 1u);

    // The two are marked dead but not purged, so the pointers still in the lists can be read when
    // the next call sorts them out.
    Factory.DestroyObject(a);
    Factory.DestroyObject(c);
    GameObjectList more;
    CGameObject* d = Factory.CreateObject("thing");
    more.push_back(d);
    // The buff list gets nothing new, yet its dead entry must still go.
    Logic.UpdateComponentLists(more, {});
    const std::vector<CGameObject*> detecting(Logic.GetPaintDetectionObjects().begin(),
                                              Logic.GetPaintDetectionObjects().end());
    // From {a, b} the dead a is dropped and d is added at the end, giving {b, d}: the survivors
    // keep their order. The buff list held only c and ends up empty.
    EXPECT_EQ(detecting, (std::vector<CGameObject*>{b, d}));
    EXPECT_TRUE(Logic.GetBuffObjects().empty());
}

TEST_F(GameLogicTest, ReceivedRecordsArePostedOnlyWhenTheFilterAdmitsThem)
{
    auto chat = MakeGameMessage<SChatMessage>();
    chat->Text = "chat from afar";
    std::vector<std::uint8_t> bytes;
    // Encoding a real message gives bytes in the form a peer would send, so the first call below
    // is known to be well formed.
    ASSERT_TRUE(NGameWire::Encode(*chat, bytes));
    EXPECT_TRUE(Logic.PostReceivedRecord(bytes.data(), bytes.size(), 0x0100000A));
    // Cut short, the text loses its terminator: refused.
    EXPECT_FALSE(Logic.PostReceivedRecord(bytes.data(), bytes.size() - 1, 0x0100000A));
    // A move command from a peer would drive the local player: refused.
    const std::uint8_t move[28] = {1};
    EXPECT_FALSE(Logic.PostReceivedRecord(move, sizeof(move), 0x0100000A));
    // Only the admitted chat is waiting, so a refused record leaves nothing in the queue. Admitted
    // ones are handled at the next update like any other message.
    EXPECT_EQ(Logic.GetQueuedMessageCount(), 1u);
    Logic.Update();
    EXPECT_EQ(Printed(), std::vector<std::string>{"chat from afar"});
}
