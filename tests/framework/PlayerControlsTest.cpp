// The input stage's player controls: which game messages the keys and the mouse become in a
// frame, with the console's and the pause's rules, the look scaling, the pick-up keys, the
// frame-step key and the arrow keys' codes for the user interface.

#include "core/GameSettings.h"
#include "core/Globals.h"
#include "core/IApplication.h"
#include "framework/Console.h"
#include "framework/Input.h"
#include "game/GameLogic.h"
#include "game/Session.h"
#include "object/GameObject.h"
#include "physics/PhysicsEngine.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// Checks which game messages a frame of input turns into, and which player fields it changes
// directly. A frame fills the input snapshot, lets the input act on it, and collects pointers to
// whatever then waits in the logic's queue; the tests filter these by message type. The queue is
// not emptied between frames, so a test that counts messages has to drop them before its next
// frame. Behaviour is steered through global settings, the application state, the console and the
// session's local player.
class CFakeApplication : public IApplication
{
public:
    int GetState() const override { return State; }
    void SetGameState(int state) override { State = state; }
    // The look test expects play scaling in state 3 and free-camera scaling in state 2, so the
    // tests start in play.
    int State = 3;
};

// Wires a logic, a session with one local player and an input into the globals, ready to play: gun
// raised, play camera on and a body attached.
class PlayerControlsTest : public ::testing::Test
{
protected:
    PlayerControlsTest()
    {
        // The settings are global, so they are reset first; otherwise values from an earlier test
        // would leak into this one.
        InitGlobalSettings();
        g_Settings.bPlayCamera = true;
        g_Settings.fMouseSensitivity = 0.5f;
        Logic.Init();
        g_pGameLogic = &Logic;
        g_pSession = &Session;
        g_pApplication = &Application;
        auto player = std::make_unique<SPlayerInfo>();
        player->Id = 1;
        player->Local = true;
        player->GunReady = true;
        // The raw pointer is taken before the move below, which leaves the unique_ptr null. The
        // session's list owns the player from then on.
        Player = player.get();
        Session.Players.push_back(std::move(player));
        Session.LocalPlayer = Player;
        // Without a player object the input posts nothing, so the tests need this body.
        Input.PlayerObject = &Body;
    }
    ~PlayerControlsTest() override
    {
        g_pGameLogic = nullptr;
        g_pSession = nullptr;
        g_pApplication = nullptr;
        // Cleared for each test although few set it: a failed ASSERT returns early and would skip
        // the test's own cleanup.
        g_pPhysics = nullptr;
        g_pConsole = nullptr;
        InitGlobalSettings();
        // An error logged during any test of this fixture fails that test.
        EXPECT_EQ(Logs.ErrorCount(), 0);
    }

    // One frame with these keys and buttons held.
    void Frame(std::initializer_list<int> keys, std::initializer_list<int> buttons = {},
               std::int32_t wheel = 0, std::int32_t dx = 0, std::int32_t dy = 0)
    {
        std::uint8_t state[NKey::kCount] = {};
        for (int key : keys)
        {
            state[key] = NPlatform::kHeld;
        }
        NPlatform::SMouseState mouse;
        for (int button : buttons)
        {
            mouse.Buttons[button] = NPlatform::kHeld;
        }
        mouse.Wheel = wheel;
        mouse.X = dx;
        mouse.Y = dy;
        Input.SetStateForTest(state, mouse);
        // The old entries may point to messages already dropped, so they go before the new frame
        // is collected.
        Posted.clear();
        Input.ActOnSnapshot();
        // Takes everything still queued, including messages of earlier frames that were not
        // dropped.
        for (const GameMessagePtr& message : Logic.GetQueuedMessages())
        {
            Posted.push_back(message.get());
        }
    }
    // Selects by the layout id, which is what makes the static_cast valid. The pointers keep the
    // queue's order and still belong to the queue.
    template <typename T>
    std::vector<const T*> PostedOf() const
    {
        std::vector<const T*> found;
        for (const SGameMessage* message : Posted)
        {
            if (message->Layout() == T::kId)
            {
                found.push_back(static_cast<const T*>(message));
            }
        }
        return found;
    }
    // Call it after the last look at a frame's messages: the pointers in Posted and those returned
    // by PostedOf must not be used afterwards.
    void Drop() { Logic.DrainQueue(); }

    LogCapture Logs;
    CFakeApplication Application;
    CGameLogic Logic;
    CSession Session;
    CInput Input;
    NObject::CGameObject Body;
    SPlayerInfo* Player = nullptr;
    // Non-owning; the messages belong to the queue in Logic.
    std::vector<const SGameMessage*> Posted;
};
} // namespace

TEST_F(PlayerControlsTest, MovementIsPostedEveryFrameWithOppositeKeysCancelling)
{
    // A and D drive x, W and S drive z, and the arrow keys do the same. Opposite keys add up to 0,
    // and W with D gives (1, 0, 1), so a diagonal is not normalised here.
    const struct
    {
        std::initializer_list<int> keys;
        float x, z;
    } cases[] = {
        {{}, 0, 0},
        {{NKey::W}, 0, 1},
        {{NKey::Up}, 0, 1},
        {{NKey::S}, 0, -1},
        {{NKey::W, NKey::S}, 0, 0},
        {{NKey::A}, -1, 0},
        {{NKey::Right}, 1, 0},
        {{NKey::A, NKey::D}, 0, 0},
        {{NKey::W, NKey::D}, 1, 1},
    };
    for (const auto& c : cases)
    {
        Frame(c.keys);
        const auto moves = PostedOf<SMoveMessage>();
        // One move message is expected even with no key held, as in the first case.
        ASSERT_EQ(moves.size(), 1u);
        EXPECT_EQ(moves[0]->PlayerId, 1u);
        EXPECT_EQ(moves[0]->Input, NMath::Vector3(c.x, 0, c.z));
        Drop();
    }
    Frame({NKey::Space});
    // Jump follows the press edge, while walking follows the held key.
    EXPECT_TRUE(PostedOf<SMoveMessage>()[0]->Jump);
    Drop();
    Frame({NKey::Space}); // held, not pressed again
    EXPECT_FALSE(PostedOf<SMoveMessage>()[0]->Jump);
    Drop();
}

TEST_F(PlayerControlsTest, HoldingTheLeftButtonFiresEveryFrameAndStartsTheSoundsOnce)
{
    for (int frame = 0; frame < 3; ++frame)
    {
        Frame({}, {NPlatform::MOUSE_LEFT});
        const auto fires = PostedOf<SFireMessage>();
        // Firing follows the held button, so three held frames give three messages, one per frame.
        ASSERT_EQ(fires.size(), 1u) << frame;
        EXPECT_TRUE(fires[0]->Left);
        EXPECT_TRUE(Player->FiringLeft);
        EXPECT_FALSE(Player->FiringRight);
        Drop();
    }
    Frame({}, {NPlatform::MOUSE_RIGHT});
    ASSERT_EQ(PostedOf<SFireMessage>().size(), 1u);
    EXPECT_FALSE(PostedOf<SFireMessage>()[0]->Left);
    EXPECT_TRUE(Player->FiringRight);
    // Going straight from left to right must clear the left flag in the same frame, with no empty
    // frame between.
    EXPECT_FALSE(Player->FiringLeft);
    Drop();
    Frame({});
    EXPECT_TRUE(PostedOf<SFireMessage>().empty());
    EXPECT_FALSE(Player->FiringLeft || Player->FiringRight);
    Drop();
    // Until the gun is raised nothing fires.
    Player->GunReady = false;
    Frame({}, {NPlatform::MOUSE_LEFT});
    EXPECT_TRUE(PostedOf<SFireMessage>().empty());
    Drop();
}

TEST_F(PlayerControlsTest, PaintKeysPostTheSetPressedThisFrame)
{
    Frame({NKey::Num1, NKey::Num3});
    ASSERT_EQ(PostedOf<SPaintKeysMessage>().size(), 1u);
    // The keys form a bit set: 1 gives bit 0, 2 gives bit 1 and 3 gives bit 2, so 1 and 3 together
    // are 1 + 4 = 5.
    EXPECT_EQ(PostedOf<SPaintKeysMessage>()[0]->Keys, 5u);
    Drop();
    Frame({NKey::Num1, NKey::Num3, NKey::Num2}); // only 2 is new
    ASSERT_EQ(PostedOf<SPaintKeysMessage>().size(), 1u);
    // Keys 1 and 3 are still held but not newly pressed, so just bit 1 remains.
    EXPECT_EQ(PostedOf<SPaintKeysMessage>()[0]->Keys, 2u);
    Drop();
    Frame({NKey::Num1, NKey::Num3, NKey::Num2});
    EXPECT_TRUE(PostedOf<SPaintKeysMessage>().empty());
    Drop();
}

TEST_F(PlayerControlsTest, TheWheelPostsItsDirection)
{
    Frame({}, {}, 120);
    ASSERT_EQ(PostedOf<SWheelMessage>().size(), 1u);
    // Only the sign counts: 120 gives Up 1 and -240 gives Up 0, one message each, however far the
    // wheel turned.
    EXPECT_EQ(PostedOf<SWheelMessage>()[0]->Up, 1);
    Drop();
    Frame({}, {}, -240);
    EXPECT_EQ(PostedOf<SWheelMessage>()[0]->Up, 0);
    Drop();
    Frame({});
    EXPECT_TRUE(PostedOf<SWheelMessage>().empty());
    Drop();
}

TEST_F(PlayerControlsTest, PickUpKeysGrantPaintsAndTheGun)
{
    Frame({NKey::Num9});
    // These keys change the player directly rather than through a message. Key 9 unlocks paint bit
    // 0x2 and also grants the gun.
    EXPECT_EQ(Player->UnlockedPaints, 0x2);
    EXPECT_TRUE(Player->HasGun);
    Frame({NKey::Num8, NKey::Num0});
    // Unlocks accumulate: key 8 adds 0x1 and key 0 adds 0x4 to the earlier 0x2, giving 0x7.
    EXPECT_EQ(Player->UnlockedPaints, 0x7);
    Drop();
}

TEST_F(PlayerControlsTest, NothingIsPostedWhilePausedOrWithoutThePlayer)
{
    g_Settings.bPaused = true;
    Frame({NKey::W, NKey::Num1}, {NPlatform::MOUSE_LEFT}, 120, 5, 5);
    EXPECT_TRUE(Posted.empty());
    g_Settings.bPaused = false;
    Input.PlayerObject = nullptr;
    // Key 8 was not held in the frame before, so it is a fresh press, and only the missing player
    // object can stop it.
    Frame({NKey::Num8});
    EXPECT_TRUE(Posted.empty());
    EXPECT_EQ(Player->UnlockedPaints, 0);
}

TEST_F(PlayerControlsTest, WithTheCameraFlyingFreeOnlyThePaintKeysArePosted)
{
    g_Settings.bPlayCamera = false;
    // Set by hand so that the check below shows the frame clearing it, not merely leaving it
    // unset.
    Player->FiringLeft = true;
    Frame({NKey::W, NKey::Num2}, {NPlatform::MOUSE_LEFT}, 120, 3, 3);
    // Counts all message types, so move, look, fire and wheel are shown to be suppressed together.
    ASSERT_EQ(Posted.size(), 1u);
    EXPECT_EQ(Posted[0]->Id, MSG_PAINT_KEYS);
    EXPECT_FALSE(Player->FiringLeft); // firing stopped
    Drop();
}

TEST_F(PlayerControlsTest, WhileTheConsoleIsOpenTypingMovesNothingButTheGunStillFires)
{
    CConsole console;
    console.Init();
    g_pConsole = &console;
    // Either of two characters toggles the console: this one opens it and the tilde below closes
    // it.
    console.OnChar('`');
    ASSERT_TRUE(console.IsOpen());
    // Typing "connecthostip 10.0.0.9 " holds letters, digits and Space: none of them walks,
    // jumps, chooses a paint or grants the gun.
    Frame({NKey::W, NKey::D, NKey::Space, NKey::Num1, NKey::Num2, NKey::Num3, NKey::Num8,
           NKey::Num9, NKey::Num0},
          {NPlatform::MOUSE_LEFT}, 120, 4, 2);
    // A move message still goes out while typing, but with zero input, so the rule of one per
    // frame holds here too.
    ASSERT_EQ(PostedOf<SMoveMessage>().size(), 1u);
    EXPECT_EQ(PostedOf<SMoveMessage>()[0]->Input, NMath::Vector3(0, 0, 0));
    EXPECT_FALSE(PostedOf<SMoveMessage>()[0]->Jump);
    EXPECT_TRUE(PostedOf<SPaintKeysMessage>().empty());
    EXPECT_EQ(Player->UnlockedPaints, 0);
    EXPECT_FALSE(Player->HasGun);
    // The mouse is still the player's: look, fire and the wheel.
    EXPECT_EQ(PostedOf<SLookMessage>().size(), 1u);
    EXPECT_EQ(PostedOf<SFireMessage>().size(), 1u);
    EXPECT_EQ(PostedOf<SWheelMessage>().size(), 1u);
    Drop();

    // Closed again, the same keys act (pressed anew after a frame without them).
    console.OnChar('~');
    ASSERT_FALSE(console.IsOpen());
    Frame({});
    Drop();
    Frame({NKey::W, NKey::Space, NKey::Num1, NKey::Num8});
    ASSERT_EQ(PostedOf<SMoveMessage>().size(), 1u);
    EXPECT_EQ(PostedOf<SMoveMessage>()[0]->Input, NMath::Vector3(0, 0, 1));
    EXPECT_TRUE(PostedOf<SMoveMessage>()[0]->Jump);
    EXPECT_EQ(PostedOf<SPaintKeysMessage>().size(), 1u);
    // Just key 8 counts here; a paint granted while typing would have left more bits set.
    EXPECT_EQ(Player->UnlockedPaints, 0x1);
    Drop();
}

TEST_F(PlayerControlsTest, LookIsScaledForPlayAndForTheFreeCamera)
{
    g_Settings.fLookSensitivity = 2.0f;
    g_Settings.fLookScaleX = 1.5f;
    g_Settings.fLookScaleY = 0.5f;
    Frame({}, {}, 0, 10, -4);
    ASSERT_EQ(PostedOf<SLookMessage>().size(), 1u);
    // Play multiplies look sensitivity, mouse sensitivity, movement and axis scale: 2 * 0.5 * 10 *
    // 1.5 = 15 for x, and 2 * 0.5 * -4 * 0.5 = -2 for y.
    EXPECT_FLOAT_EQ(PostedOf<SLookMessage>()[0]->DeltaX, 2.0f * 0.5f * 10 * 1.5f);
    EXPECT_FLOAT_EQ(PostedOf<SLookMessage>()[0]->DeltaY, 2.0f * 0.5f * -4 * 0.5f);
    Drop();
    // Outside play: a fifth of the look sensitivity, no axis scales.
    Application.State = 2;
    // The snapshot still holds the last movement, so no new frame is needed. The result is 2 / 5 *
    // 10 = 4, with the mouse sensitivity left out as well.
    EXPECT_EQ(Input.GetMouseLookDelta().x, 2.0f / 5.0f * 10);
    Application.State = 3;
    g_Settings.bPaused = true;
    // Pausing switches to the free-camera scaling even in state 3: 2 / 5 * -4 = -1.6.
    EXPECT_EQ(Input.GetMouseLookDelta().y, 2.0f / 5.0f * -4);
}

TEST_F(PlayerControlsTest, FrameStepRunsPhysicsOnlyWhileEqualsIsHeld)
{
    CPhysicsEngine physics;
    physics.Init();
    g_pPhysics = &physics;
    physics.SetTimeScale(0.0f);
    Frame({NKey::Equals}); // not in frame-step mode: untouched
    EXPECT_EQ(physics.GetTimeScale(), 0.0f);
    Drop();
    g_Settings.bFrameStep = true;
    Frame({NKey::Equals});
    // The key was already held in the frame before, so this reacts to the held state and not to a
    // new press.
    EXPECT_EQ(physics.GetTimeScale(), 1.0f);
    Frame({NKey::Equals});
    EXPECT_EQ(physics.GetTimeScale(), 1.0f);
    Frame({});
    // The release edge stops physics again.
    EXPECT_EQ(physics.GetTimeScale(), 0.0f);
    // A value that is neither 0 nor 1 shows whether the next frame writes the time scale at all.
    physics.SetTimeScale(0.5f);
    Frame({}); // neither held nor released: untouched
    EXPECT_EQ(physics.GetTimeScale(), 0.5f);
    Drop();
    // The engine is a local and is gone before the fixture's destructor runs, so the global is
    // cleared here.
    g_pPhysics = nullptr;
}

TEST(UiKeyCodeTest, ArrowKeysReachTheInterfaceAboveTheCharacterCodes)
{
    for (std::uint8_t key : {std::uint8_t(NKey::Left), std::uint8_t(NKey::Right),
                             std::uint8_t(NKey::Up), std::uint8_t(NKey::Down)})
    {
        // Character codes fit in 0 to 255, so a larger code cannot be mistaken for a typed
        // character.
        EXPECT_GT(NKey::UiKeyCode(key), 255);
    }
    EXPECT_NE(NKey::UiKeyCode(NKey::Left), NKey::UiKeyCode(NKey::Right));
}
