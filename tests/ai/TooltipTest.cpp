// Tooltips: growing and shrinking by the player's distance, the delay before the first
// showing, showing once, and the picture's place on the screen.

#include "ai/AIRendererSupport.h"
#include "ai/kinds/TooltipFSM.h"
#include "graphics/SpriteComponent.h"
#include "support/MathExpect.h"

#include <gtest/gtest.h>

using namespace NAI::NStateMachine;
using KovTest::ExpectNear;
using NObject::CGameObject;

namespace
{
// Moves a player object towards and away from a sign, steps frames, and follows the sign's tooltip
// through Idle, Grow, Show and Shrink. The state is read from the AI component's debug text, the
// picture from the sprite of a separate image object whose id the tooltip's data holds. SetUp
// loads the image's definition and puts the player far off before any sign is spawned, so a
// tooltip starts in Idle until a test brings the player near.
constexpr float kFrame = 1.0f / 60.0f;

class TooltipTest : public KovTest::AIRendererTest
{
protected:
    void SetUp() override
    {
        AIRendererTest::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that function, so it has to
        // be checked here before the factory is used.
        if (IsSkipped() || HasFatalFailure())
        {
            return;
        }
        // Registered before the file is loaded, so that the sprite part of the definition has a
        // reader.
        NGraphics::RegisterSpriteComponentReader(Factory.GetDefinitionReader());
        ASSERT_GE(Factory.LoadDefinitionFile("Game Data/Object Definitions/TooltipImage.xml"), 0);
        AddThing("sign");
        AddThing("player");
        Player = Factory.CreateObject("player");
        Services.LocalPlayer = true;
        Services.PlayerObject = Player;
        PlacePlayer(1000.0f);
    }
    // Radius 100 (squared): near within 10 units.
    CGameObject* Spawn(const std::string& extra = {}, int x = 400, int y = 300)
    {
        // The extra elements go in front of the fixed ones, so a test can add a delay or <Once/>
        // without repeating the rest.
        return SpawnWithBehavior(
            "sign",
            Behavior(Machine("TooltipFSM", "Idle",
                             extra + Value("Radius", 100) + "<Position x=\"" + std::to_string(x) +
                                 "\" y=\"" + std::to_string(y) + "\"/>" + Value("Duration", 0.5f) +
                                 "<Image>tooltip_checkpoint.png</Image>")));
    }
    void PlacePlayer(float distance)
    {
        Player->Get<NObject::TransformComponent>()->SetPosition({distance, 0, 0});
    }
    TooltipFSMClientData& DataOf(CGameObject* sign)
    {
        const auto* behavior = dynamic_cast<const NAI::NBehavior::StateMachineBehavior*>(
            sign->Get<NObject::CAIComponent>()->GetBehavior());
        // The cast relies on the entry's name to know the data's type. The reference points into
        // the tooltip's live record, so it must not be kept past the sign's life.
        return *static_cast<TooltipFSM::ClientData*>(
                    behavior->GetEntries().at("TooltipFSM").ClientData.get())
                    ->Value;
    }
    NObject::CSpriteComponent* SpriteOf(CGameObject* sign)
    {
        // Looked up by id, so an image that no longer exists gives null here instead of a stale
        // pointer.
        CGameObject* image = Factory.GetObjectByID(DataOf(sign).Image);
        return image ? NObject::CSpriteComponent::Of(*image) : nullptr;
    }
    std::string StateOf(const CGameObject* object)
    {
        std::string text;
        object->Get<NObject::CAIComponent>()->GetDebugText(text);
        // 15 is the length of "Current State: ". From "State Machine: TooltipFSM/Current State:
        // Idle/" this cuts out "Idle", up to the next slash.
        const std::size_t start = text.find("Current State: ") + 15;
        return text.substr(start, text.find('/', start) - start);
    }
    void Frames(int count, float dt = kFrame)
    {
        for (int i = 0; i < count; ++i)
        {
            Frame(dt);
        }
    }

    CGameObject* Player = nullptr;
};

TEST_F(TooltipTest, ThePicturePopsUpWithAnOvershootAndSettles)
{
    CGameObject* sign = Spawn();
    NObject::CSpriteComponent* sprite = SpriteOf(sign);
    ASSERT_NE(sprite, nullptr);
    EXPECT_FALSE(sprite->Visible);
    PlacePlayer(5.0f);
    Frame(kFrame); // Idle sees the player near and grows
    ASSERT_EQ(StateOf(sign), "Grow");
    // 1.2 times the picture's 256 x 128 at 0.1 s.
    Frame(0.1f);
    EXPECT_TRUE(sprite->Visible);
    EXPECT_NEAR(sprite->Width, 256.0f * 1.2f, 0.5f);
    EXPECT_NEAR(sprite->Height, 128.0f * 1.2f, 0.5f);
    // Centred on its position.
    ExpectNear(PositionOf(Factory.GetObjectByID(DataOf(sign).Image)),
               {400.0f - sprite->Width / 2, 300.0f - sprite->Height / 2, 0}, 1e-3f);
    // 0.175 s into the growth the overshoot of 307.2 x 153.6 has come back to the picture's own
    // 256 x 128.
    Frame(0.075f);
    EXPECT_NEAR(sprite->Width, 256.0f, 0.5f);
    Frame(kFrame);
    EXPECT_EQ(StateOf(sign), "Show");
    EXPECT_FLOAT_EQ(sprite->Width, 256.0f);
}

TEST_F(TooltipTest, ItShrinksAwayOnlyOnceThePlayerIsClearlyFarAndTheDurationIsOver)
{
    CGameObject* sign = Spawn();
    PlacePlayer(5.0f);
    Frames(30);
    ASSERT_EQ(StateOf(sign), "Show");
    // Between the radius and the radius + 1000 (squared): it stays.
    PlacePlayer(20.0f);
    // 20 units is 400 squared: outside the radius of 100, but short of the 1100 needed to leave.
    // The two seconds also use up the duration of 0.5 s, so distance alone keeps it showing.
    Frames(120);
    EXPECT_EQ(StateOf(sign), "Show");
    // 40 units is 1600 squared, past 1100, so one step is enough to start shrinking.
    PlacePlayer(40.0f);
    Frame(kFrame);
    EXPECT_EQ(StateOf(sign), "Shrink");
    NObject::CSpriteComponent* sprite = SpriteOf(sign);
    // Shrinking swells first: 307.2 wide after 0.2 s, 153.6 after 0.25 s, and hidden by 0.35 s.
    // "Idle" is checked one step later.
    Frame(0.2f);
    EXPECT_NEAR(sprite->Width, 256.0f * 1.2f, 0.5f);
    Frame(0.05f);
    EXPECT_NEAR(sprite->Width, 256.0f * 0.6f, 0.5f);
    Frame(0.1f);
    EXPECT_FALSE(sprite->Visible);
    Frame(kFrame);
    EXPECT_EQ(StateOf(sign), "Idle");
}

// Two seconds near, five far, then half a second near make 2.5 s of the three, so it is still
// idle; counting the far time would have shown it long before.
TEST_F(TooltipTest, TheDelayCountsOnlyTimeSpentNear)
{
    CGameObject* sign = Spawn(Value("NoobTimer", 3));
    PlacePlayer(5.0f);
    Frames(4, 0.5f); // 2 s near
    PlacePlayer(500.0f);
    Frames(10, 0.5f); // far: the delay waits
    PlacePlayer(5.0f);
    Frames(1, 0.5f);
    EXPECT_EQ(StateOf(sign), "Idle");
    // The last half second of the three: it grows in that step.
    Frames(1, 0.5f);
    EXPECT_EQ(StateOf(sign), "Grow");
}

TEST_F(TooltipTest, OnceItNeverShowsAgain)
{
    CGameObject* sign = Spawn("<Once/>");
    PlacePlayer(5.0f);
    Frames(60);
    PlacePlayer(500.0f);
    Frames(60);
    // The first showing has to be completely over, or the last check would not be about a second
    // one.
    ASSERT_EQ(StateOf(sign), "Idle");
    PlacePlayer(5.0f);
    Frames(60);
    EXPECT_EQ(StateOf(sign), "Idle");
}

TEST_F(TooltipTest, ANegativePositionCountsFromTheRightAndBottom)
{
    CGameObject* sign = Spawn({}, -100, -50);
    EXPECT_EQ(DataOf(sign).Params.PositionX, kWidth - 100);
    EXPECT_EQ(DataOf(sign).Params.PositionY, kHeight - 50);
}

TEST_F(TooltipTest, WithoutALocalPlayerNothingShows)
{
    Services.LocalPlayer = false;
    CGameObject* sign = Spawn();
    Frames(30);
    EXPECT_EQ(StateOf(sign), "Idle");
}

TEST_F(TooltipTest, ThePictureGoesWithTheTooltip)
{
    CGameObject* sign = Spawn();
    // The id is taken while the sign is alive, because its data cannot be read once it is purged.
    const int image = DataOf(sign).Image;
    ASSERT_NE(Factory.GetObjectByID(image), nullptr);
    Factory.DestroyObject(sign);
    Factory.PurgeDeadObjects();
    Factory.PurgeDeadObjects();
    EXPECT_EQ(Factory.GetObjectByID(image), nullptr);
}
} // namespace
