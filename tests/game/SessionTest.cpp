// The session's rules: ids from 1 and unique, one local player, objects spawned only for a
// record without them, acceptances believed only from the connected host, joins only on
// the host, colours and the clean-up on the way back to the menu.

#include "GameTestSupport.h"

#include "core/NMath.h"

#include <gtest/gtest.h>

#include <set>

using namespace KovTest;
using NObject::CGameObject;

namespace
{
// Fixture for the session's player records. A test sets Host.State for the phase of the game,
// calls the session's methods directly with records it builds itself, and then reads back the
// records, the objects in the factory, the host's counters and the log. No message goes through
// the queue here, so each call's effect can be checked on the next line.
class SessionTest : public GameTest
{
protected:
    // Counts the live objects made from one definition. Objects already marked dead are skipped,
    // so a destroyed body does not pass for a second player.
    std::size_t ObjectsOf(const std::string& definition) const
    {
        std::set<CGameObject*> objects;
        Factory.GetObjectsOfDefinition(Factory.GetDefinitionIndex(definition), objects);
        std::size_t alive = 0;
        for (const CGameObject* object : objects)
        {
            alive += object->IsDead() ? 0 : 1;
        }
        return alive;
    }

    // Builds an acceptance addressed to this machine, so a test spoils one field at a time and
    // knows which one caused the refusal. When playerAddress equals the network's own address the
    // record means the local player, otherwise a remote one; from is the sender the session has to
    // check.
    std::unique_ptr<SPlayerAcceptedMessage> Acceptance(std::uint32_t playerAddress,
                                                       std::uint32_t id, std::uint32_t from)
    {
        auto record = MakeGameMessage<SPlayerAcceptedMessage>();
        record->PlayerAddress = playerAddress;
        record->DestinationAddress = Network.OwnAddress;
        record->Name = "Me";
        record->AcceptedPlayerId = id;
        record->Color = 0xFF00FF00;
        record->SourceAddress = from;
        return record;
    }

    // Unused until a test points Host.Network at it. As a member of the derived fixture it is
    // destroyed before the base fixture's members, so a test that attaches it sets the pointer
    // back to null before it ends.
    CFakeNetwork Network;
};
} // namespace

TEST_F(SessionTest, IdsAreUniqueNeverZeroAndThereIsOneLocalPlayer)
{
    Host.State = 1;
    EXPECT_TRUE(Session.AddPlayer("me", true, 1, 0, 0));
    // Id 5 is free, so only the second local flag can be the reason for the refusal.
    EXPECT_FALSE(Session.AddPlayer("me again", true, 5, 0, 0));
    EXPECT_TRUE(Logs.Contains("Local player already exists"));
    EXPECT_FALSE(Session.AddPlayer("nobody", false, 0, 0, 0));
    EXPECT_TRUE(Logs.Contains("Illegal player ID, possibly not set by host"));
    // A remote player with the local player's id would take over its lookups.
    EXPECT_FALSE(Session.AddPlayer("impostor", false, 1, 0, 0));
    EXPECT_TRUE(Logs.Contains("Player ID 1 is already in the session"));
    EXPECT_TRUE(Session.AddPlayer("friend", false, 2, 0, 0));
    ASSERT_EQ(Session.Players.size(), 2u);
    EXPECT_EQ(Session.FindPlayer(1)->Name, "me");
    EXPECT_EQ(Session.FindPlayer(2)->Name, "friend");
    EXPECT_EQ(Session.FindPlayer(3), nullptr);
    // Not playing yet: no objects.
    EXPECT_EQ(ObjectsOf("LocalPlayer"), 0u);
}

TEST_F(SessionTest, TheLocalPlayerSpawnsOnceWithItsGunAndTheCamera)
{
    SPlayerInfo& player = SpawnLocalPlayer();
    ASSERT_NE(player.PlayerObject, nullptr);
    ASSERT_NE(player.GunObject, nullptr);
    EXPECT_EQ(Host.Controlled, player.PlayerObject);
    EXPECT_EQ(player.Color, 0xFFFFFFFFu);
    EXPECT_FALSE(
        static_cast<CFakeGraphics*>(player.GunObject->Get<NObject::CGraphicsComponent>())->Visible);
    EXPECT_EQ(player.PlayerObject->Get<NObject::CTeamComponent>()->GetTeam(), 1);
    // The play camera rides the player and carries the gun.
    EXPECT_TRUE(g_Settings.bPlayCamera);
    const NGraphics::CCamera& camera = Graphics.GetCamera();
    // The cast to a reference throws if the camera's transform is not a relative one, so the test
    // fails there instead of reading a wrong parent.
    EXPECT_EQ(dynamic_cast<NObject::RelativeTransformComponent&>(TransformOf(camera.Object))
                  .GetParentId(),
              player.PlayerObject->GetId());

    // Spawning again, or every frame, makes nothing more.
    CGameObject* body = player.PlayerObject;
    // Both ways to spawn are tried in each frame: the direct call and the session's own update.
    // The same body pointer and a count of one show that neither replaced nor doubled the objects.
    for (int frame = 0; frame < 5; ++frame)
    {
        Session.SpawnPlayerObjects(&player);
        Session.Update();
    }
    EXPECT_EQ(player.PlayerObject, body);
    EXPECT_EQ(ObjectsOf("LocalPlayer"), 1u);
    EXPECT_EQ(ObjectsOf("GunObject"), 1u);
}

TEST_F(SessionTest, WithoutALevelNoRecordIsSpawnedByTheFrame)
{
    Host.State = 2;
    Session.AddPlayer("remote", false, 7, 0, 0);
    for (int frame = 0; frame < 3; ++frame)
    {
        Session.Update();
    }
    EXPECT_EQ(Session.FindPlayer(7)->PlayerObject, nullptr);
    EXPECT_EQ(ObjectsOf("LocalPlayer"), 0u);
}

TEST_F(SessionTest, AFailedBodyLeavesTheRecordWithoutObjects)
{
    // In state 3 adding a player spawns its objects at once, so the missing definition is met
    // inside AddPlayer.
    Host.State = 3;
    const NObject::TransformComponent transform;
    CObjectFactory empty; // no "LocalPlayer" here
    // The global factory is swapped for an empty local one. It must point back at the fixture's
    // factory before this function returns, or it would be left dangling.
    g_pObjectFactory = &empty;
    // The add still succeeds: the record stays in the session with null objects, and LocalPlayer
    // stays null although the record is local.
    EXPECT_TRUE(Session.AddPlayer("me", true, 1, 0, 0));
    EXPECT_EQ(Session.FindPlayer(1)->PlayerObject, nullptr);
    EXPECT_EQ(Session.FindPlayer(1)->GunObject, nullptr);
    EXPECT_EQ(Session.LocalPlayer, nullptr);
    // Clearing has to cope with a record whose body and gun are null.
    Session.ClearPlayers();
    g_pObjectFactory = &Factory;
}

TEST_F(SessionTest, TheLocalColourKeepsItsAlphaWhileTheMeshesAreOpaque)
{
    SPlayerInfo& player = SpawnLocalPlayer();
    // Alpha 0x80 stays in the record, while body and gun get the same 12AB34 with alpha FF.
    Session.SetLocalPlayerColor(0x8012AB34);
    EXPECT_EQ(player.Color, 0x8012AB34u);
    for (CGameObject* object : {player.PlayerObject, player.GunObject})
    {
        EXPECT_EQ(static_cast<CFakeGraphics*>(object->Get<NObject::CGraphicsComponent>())->Color,
                  0xFF12AB34u);
    }
}

TEST_F(SessionTest, ReturningToTheMenuDestroysEveryPlayersObjects)
{
    SPlayerInfo& player = SpawnLocalPlayer();
    Session.AddPlayer("remote", false, 2, 0, 0);
    // The object pointers are taken before the clean-up because the records go away with it, and
    // the player reference must not be used afterwards. The objects themselves are only marked
    // dead, so they can still be asked.
    CGameObject* body = player.PlayerObject;
    CGameObject* remoteBody = Session.FindPlayer(2)->PlayerObject;
    Session.ClearPlayers();
    EXPECT_TRUE(body->IsDead());
    EXPECT_TRUE(remoteBody->IsDead());
    EXPECT_TRUE(Session.Players.empty());
    EXPECT_EQ(Session.LocalPlayer, nullptr);
    EXPECT_FALSE(Session.HasLocalPlayer);
    EXPECT_EQ(Host.Controlled, nullptr);
}

TEST_F(SessionTest, AnAcceptanceCountsOnlyFromTheConnectedHostAndForThisMachine)
{
    Host.Network = &Network;
    Host.State = 2;
    const std::uint32_t own = Network.OwnAddress;
    // No network object: nothing can have come from the host.
    Host.Network = nullptr;
    // The sender is the right host address here, so the refusal comes from the missing network
    // alone.
    Session.OnPlayerAccepted(*Acceptance(own, 1, Network.HostAddress));
    EXPECT_TRUE(Session.Players.empty());
    Host.Network = &Network;
    // Another peer on the network, or a record built here.
    Session.OnPlayerAccepted(*Acceptance(own, 1, 0x0900000A));
    Session.OnPlayerAccepted(*Acceptance(own, 1, 0));
    // Addressed to another machine.
    auto elsewhere = Acceptance(own, 1, Network.HostAddress);
    elsewhere->DestinationAddress = 0x0700000A;
    Session.OnPlayerAccepted(*elsewhere);
    EXPECT_TRUE(Session.Players.empty());
    EXPECT_EQ(Host.PlayingEntries, 0);

    // From the host, for this machine's own player: it joins and play begins.
    Session.OnPlayerAccepted(*Acceptance(own, 1, Network.HostAddress));
    ASSERT_NE(Session.FindPlayer(1), nullptr);
    EXPECT_TRUE(Session.FindPlayer(1)->Local);
    EXPECT_EQ(Session.FindPlayer(1)->Color, 0xFF00FF00u);
    EXPECT_EQ(Host.PlayingEntries, 1);
    // Another machine's player joins as a remote one.
    Session.OnPlayerAccepted(*Acceptance(0x0500000A, 2, Network.HostAddress));
    // The player's address differs from this machine's own, which makes the record remote although
    // the message was addressed here.
    ASSERT_NE(Session.FindPlayer(2), nullptr);
    EXPECT_FALSE(Session.FindPlayer(2)->Local);
    // The same acceptance again.
    Session.OnPlayerAccepted(*Acceptance(own, 1, Network.HostAddress));
    EXPECT_TRUE(Logs.Contains("Local player already exists"));
    EXPECT_EQ(Session.Players.size(), 2u);
    Host.Network = nullptr;
}

TEST_F(SessionTest, JoinsAreHandledOnlyByTheHostWithFreshIds)
{
    Host.State = 2;
    auto join = MakeGameMessage<SJoinRequestMessage>();
    join->Name = "guest";
    join->Address = 42;
    Session.HandleJoinRequest(*join);
    EXPECT_TRUE(Session.Players.empty()); // not the host

    Session.Role = CSession::kRoleHost;
    Session.AddPlayer(CSession::kLocalPlayerName, true, 1, 0, 0);
    // Ids 1 and 3 are now in use. The first join fills the gap at 2, and the second skips 3 and
    // gets 4. The same request sent twice makes two players, as neither name nor address is
    // matched against earlier guests.
    Session.AddPlayer("early", false, 3, 0, 0);
    Session.HandleJoinRequest(*join); // 2 is free
    Session.HandleJoinRequest(*join); // 3 is taken: 4
    ASSERT_NE(Session.FindPlayer(2), nullptr);
    ASSERT_NE(Session.FindPlayer(4), nullptr);
    EXPECT_EQ(Session.FindPlayer(2)->Name, "guest");
    EXPECT_EQ(Session.FindPlayer(2)->Address, 42u);
    // Only the alpha byte is checked: 0xFF, an opaque colour.
    EXPECT_EQ(Session.FindPlayer(2)->Color >> 24, 0xFFu);
    EXPECT_EQ(Logs.ErrorCount(), 0);
}

TEST_F(SessionTest, APlayersPoseComesFromItsTransformRecord)
{
    SPlayerInfo& player = SpawnLocalPlayer();
    auto pose = MakeGameMessage<SPlayerTransformMessage>();
    pose->PlayerId = 1;
    // Turns first and moves second, so the position stays exactly 4, 5, 6. In the other order the
    // rotation would swing it around the y axis.
    pose->World = NMath::RotationY(0.5f) * NMath::Translation(4, 5, 6);
    pose->Velocity = {1, 2, 3};
    Session.OnPlayerTransform(*pose);
    EXPECT_EQ(TransformOf(player.PlayerObject).GetPosition(), NMath::Vector3(4, 5, 6));
    EXPECT_EQ(MotionOf(player.PlayerObject).GetVelocity(), NMath::Vector3(1, 2, 3));
    // An unknown player: nothing.
    pose->PlayerId = 9;
    // A new velocity, so that a record applied to the wrong player would show.
    pose->Velocity = {7, 7, 7};
    Session.OnPlayerTransform(*pose);
    EXPECT_EQ(MotionOf(player.PlayerObject).GetVelocity(), NMath::Vector3(1, 2, 3));
}
