// The mesh component: its definition element, textures and paint targets, copies, texture
// animations and their timing, the animation callbacks bound at registration and their
// actions.

#include "support/SceneFixture.h"

#include "graphics/AnimationCallback.h"
#include "graphics/TextManager.h"
#include "object/DefinitionReader.h"

#include <tinyxml.h>

using NObject::CMeshComponent;
using NObject::TextureAnimation;

namespace
{
// Component definitions written as XML text are turned into mesh components through the fixture's
// definition reader, then checked field by field, cloned, registered and run. Read and AsMesh form
// the common path from text to a typed pointer, and the long definition below feeds the reading,
// copying and animation-selection tests. State builds up in one order: a definition yields a
// prototype, cloning yields instances and paint targets, registration gives callbacks their owner,
// and frames then fire them. The paint-target list of the graphics object and the global callback
// queue are shared state, so tests count entries there to see what was created or given back.
const char* const kFull = R"(<MeshComponent>
    <Mesh>box.x</Mesh>
    <Note>other elements may stand between the chain's</Note>
    <Material>Cel.txt</Material>
    <Texture>wall.png</Texture>
    <Paintable>TRUE</Paintable>
    <Visible>yes</Visible>
    <Color alpha="300" red="255" green="16" blue="1"/>
    <Radius value="2.5"/>
    <Center><x value="1"/><y value="2"/><z value="3"/></Center>
    <PaintScale x="2" y="0.5"/>
    <Transparent/>
    <HotSpot><Name>Muzzle</Name><Position><x value="0"/><y value="0"/><z value="1"/></Position></HotSpot>
    <HotSpot><Name>Muzzle</Name><Position><x value="0"/><y value="0"/><z value="2"/></Position></HotSpot>
    <TextureAnimation>
        <TextureAnimationName>Blink</TextureAnimationName>
        <Frame><Texture>face_idle.png</Texture><Duration time="0.5"/></Frame>
        <Frame><Texture>face_blink.png</Texture><Duration time="0.25"/></Frame>
    </TextureAnimation>
    <TextureAnimation>
        <TextureAnimationName>Angry</TextureAnimationName>
        <Frame><Texture>face_angry.png</Texture><Duration time="1"/></Frame>
    </TextureAnimation>
    <AnimationSet>
        <Name>Wave</Name>
        <Callback><Time time="0.25"/><Type>CALLBACK_PLAY_SOUND</Type><SoundName>step.wav</SoundName></Callback>
        <Callback><Time time="0.5"/><Type>CALLBACK_DANCE</Type></Callback>
        <Callback><Time time="0.75"/><Type>CALLBACK_SWITCH_ANIMATION</Type><SwitchTo>Kick</SwitchTo></Callback>
        <Callback><Time time="0.9"/><Type>CALLBACK_STOP_ANIMATION</Type></Callback>
    </AnimationSet>
</MeshComponent>)";

// Parses the text and hands its root element to the reader. Text without a root element gives
// nullptr, the same result as a refused definition, so callers check the pointer first. The
// document is a local and is gone on return, so the component has to hold copies of what it read.
// The path set in the context is what the failure test looks for in the log.
NObject::ComponentPtr Read(const CDefinitionReader& reader, const std::string& xml)
{
    TiXmlDocument document;
    document.Parse(xml.c_str());
    const TiXmlElement* root = document.RootElement();
    SDefinitionContext context;
    context.Path = "test.xml";
    return root ? reader.ReadComponent(*root, context) : nullptr;
}

// The pointer is borrowed and lives no longer than the component passed in. A null component and a
// component of another class both give nullptr, so one ASSERT_TRUE on the result covers a failed
// read and a wrong type.
CMeshComponent* AsMesh(const NObject::ComponentPtr& component)
{
    return dynamic_cast<CMeshComponent*>(component.get());
}
} // namespace

TEST_F(SceneTest, TheDefinitionElementFillsEveryField)
{
    const NObject::ComponentPtr component = Read(m_Factory->GetDefinitionReader(), kFull);
    CMeshComponent* mesh = AsMesh(component);
    ASSERT_TRUE(mesh);
    EXPECT_EQ(mesh->GetType(), NObject::COMPONENT_GRAPHICS);
    EXPECT_EQ(mesh->GetGraphicsType(), NObject::CGraphicsComponent::GRAPHICS_MESH);
    ASSERT_TRUE(mesh->GetMesh());
    EXPECT_EQ(mesh->GetMeshName(), "box.x");
    EXPECT_EQ(mesh->GetMaterialName(), "Cel.txt");
    EXPECT_EQ(mesh->GetTextureName(), "wall.png");
    EXPECT_TRUE(mesh->IsPaintable());         // the text is lower-cased
    EXPECT_FALSE(mesh->IsVisible());          // anything but "true"
    EXPECT_TRUE(mesh->GetPostProcess());      // no "PostProcess": outlined
    // The channels are packed as alpha, red, green, blue from the high byte down: 300 is 0x12C,
    // which leaves 0x2C, then 255 is 0xFF, 16 is 0x10 and 1 is 0x01.
    EXPECT_EQ(mesh->GetColor(), 0x2CFF1001u); // alpha 300 keeps its low byte, 44
    EXPECT_FLOAT_EQ(mesh->GetRadius(), 2.5f);
    EXPECT_EQ(mesh->GetCenter(), NMath::Vector3(1, 2, 3));
    EXPECT_FLOAT_EQ(mesh->GetPaintScaleX(), 2.0f);
    EXPECT_FLOAT_EQ(mesh->GetPaintScaleY(), 0.5f);
    EXPECT_TRUE(mesh->IsTransparent());
    // The definition holds two hot spots called Muzzle. They are keyed by name, so one entry
    // remains, with z 2 from the second element.
    ASSERT_EQ(mesh->GetHotSpots().size(), 1u);
    EXPECT_EQ(mesh->GetHotSpots().at("Muzzle"), NMath::Vector3(0, 0, 2)); // the later wins
    ASSERT_EQ(mesh->GetTextureAnimations().size(), 2u);
    // The current animation is the first by name.
    ASSERT_TRUE(mesh->GetCurrentTextureAnimation());
    // Blink stands first in the document, but Angry sorts before it. Reordering the elements would
    // therefore not change which animation starts, while renaming one could.
    EXPECT_EQ(mesh->GetCurrentTextureAnimation()->GetName(), "Angry");
    const TextureAnimation& blink = *mesh->GetTextureAnimations().at("Blink");
    EXPECT_EQ(blink.GetFrameCount(), 2u);
    EXPECT_EQ(blink.GetCurrentFrame()->TextureName, "face_idle.png");
    EXPECT_FLOAT_EQ(blink.GetCurrentFrame()->Duration, 0.5f);
    // Callbacks in document order, the unknown kind skipped.
    const auto& wave = mesh->GetCallbacks().at("Wave");
    // Four callbacks are written under Wave and CALLBACK_DANCE is dropped without failing the
    // component. The records that follow it move up, so the switch at 0.75 sits at index 1 and the
    // stop at 0.9 at index 2.
    ASSERT_EQ(wave.size(), 3u);
    EXPECT_EQ(wave[0]->type, 1);
    EXPECT_EQ(wave[0]->text, "step.wav");
    EXPECT_FLOAT_EQ(wave[0]->time, 0.25f);
    // The numbers do not follow the document order: playing a sound is 1, stopping is 2 and
    // switching is 3. The text field holds the sound name for the first kind and the target
    // animation for the last.
    EXPECT_EQ(wave[1]->type, 3);
    EXPECT_EQ(wave[1]->text, "Kick");
    EXPECT_EQ(wave[2]->type, 2);
    // A component that was just read belongs to no object yet. The owner is filled in at
    // registration.
    EXPECT_EQ(wave[2]->owner, nullptr);
    // Paintable: the prototype holds no paint target; every object cloned from it makes its
    // own.
    EXPECT_EQ(mesh->GetTexture(), nullptr);
    // The count is taken just before cloning and compared as a difference, so the check does not
    // depend on how many targets exist already.
    const std::size_t targets = m_Graphics->GetPaintTargets().size();
    const NObject::ComponentPtr object = component->Clone();
    ASSERT_TRUE(AsMesh(object)->GetTexture());
    EXPECT_TRUE(AsMesh(object)->GetTexture()->IsRenderTarget());
    EXPECT_EQ(m_Graphics->GetPaintTargets().size(), targets + 1);
}

TEST_F(SceneTest, TheDefinitionElementsDefaultsAndFailures)
{
    const CDefinitionReader& reader = m_Factory->GetDefinitionReader();
    // The four elements the reader expects in this order: mesh, material, texture, paintable.
    // Together with the colour and radius below they make the smallest definition that is
    // accepted, so each case can leave out or spoil one piece.
    const std::string chain = "<Mesh>box.x</Mesh><Material>Cel.txt</Material>"
                              "<Texture>NONE</Texture><Paintable>false</Paintable>";
    const std::string required = "<Color alpha=\"255\" red=\"1\" green=\"2\" blue=\"3\"/>"
                                 "<Radius value=\"1\"/>";
    {
        auto c = Read(reader, "<MeshComponent>" + chain + required +
                                  "<PostProcess>FALSE</PostProcess></MeshComponent>");
        ASSERT_TRUE(AsMesh(c));
        EXPECT_FALSE(AsMesh(c)->GetPostProcess());
        // None of these elements is in the definition, so the values are the defaults: visible,
        // centre at the origin, paint scale 1 and no current texture animation.
        EXPECT_TRUE(AsMesh(c)->IsVisible());
        EXPECT_FALSE(AsMesh(c)->IsPaintable());
        EXPECT_FALSE(AsMesh(c)->IsTransparent());
        EXPECT_EQ(AsMesh(c)->GetCenter(), NMath::Vector3(0, 0, 0));
        EXPECT_FLOAT_EQ(AsMesh(c)->GetPaintScaleX(), 1.0f);
        EXPECT_EQ(AsMesh(c)->GetCurrentTextureAnimation(), nullptr);
    }
    {
        // "Mesh" with a "Type": no mesh.
        auto c = Read(reader, "<MeshComponent><Mesh>box.x<Type>PATCH</Type></Mesh>"
                              "<Material>Cel.txt</Material><Texture>NONE</Texture>"
                              "<Paintable>false</Paintable>" +
                                  required + "</MeshComponent>");
        ASSERT_TRUE(AsMesh(c));
        // The component is still created although box.x is named. Code that uses a mesh component
        // therefore has to cope with a null instance.
        EXPECT_EQ(AsMesh(c)->GetMesh(), nullptr);
    }
    // A definition that must be refused, and a piece of the message that must name the reason.
    struct Bad
    {
        std::string xml;
        const char* logged;
    };
    // Each row has one fault that decides the message. The first has colour and radius but no
    // chain, and Mesh is what gets reported. The second has the chain's four elements, yet Texture
    // stands before Material and so is not found after it. A colour lacking just its blue
    // attribute is refused as a whole, and a number followed by letters is not cut down to its
    // leading digits.
    const Bad bad[] = {
        {"<MeshComponent>" + required + "</MeshComponent>", "missing \"Mesh\""},
        {"<MeshComponent><Mesh>box.x</Mesh><Texture>NONE</Texture><Material>Cel.txt</Material>"
         "<Paintable>false</Paintable>" +
             required + "</MeshComponent>",
         "missing \"Texture\""}, // the chain's order matters
        {"<MeshComponent>" + chain + "<Radius value=\"1\"/></MeshComponent>", "\"Color\""},
        {"<MeshComponent>" + chain + "<Color alpha=\"1\" red=\"1\" green=\"1\"/>" +
             "<Radius value=\"1\"/></MeshComponent>",
         "\"Color\""},
        {"<MeshComponent>" + chain + "<Color alpha=\"1\" red=\"1\" green=\"1\" blue=\"1\"/>" +
             "</MeshComponent>",
         "Radius"},
        // Numbers that are no numbers are read like missing ones, and named.
        {"<MeshComponent>" + chain +
             "<Color alpha=\"1\" red=\"2.598abc\" green=\"1\" "
             "blue=\"1\"/><Radius value=\"1\"/></MeshComponent>",
         "\"Color\" needs red as a whole number, not \"2.598abc\""},
        {"<MeshComponent>" + chain + "<Color alpha=\"1\" red=\"1\" green=\"1\" blue=\"1\"/>" +
             "<Radius value=\"nan\"/></MeshComponent>",
         "needs \"Radius\" as a finite number, not \"nan\""},
        {"<MeshComponent>" + chain + "<Color alpha=\"1\" red=\"1\" green=\"1\" blue=\"1\"/>" +
             "<Radius value=\"-4\"/></MeshComponent>",
         "needs \"Radius\" from 0 to 100000, not \"-4\""},
    };
    for (const Bad& b : bad)
    {
        // A new capture for each row keeps the counts apart. With one shared capture the common
        // prefix would be found twice by the second row, and the expected count of 1 would fail.
        LogCapture log;
        EXPECT_EQ(Read(reader, b.xml), nullptr) << b.xml;
        // Exactly one message carries the path and the component's name, so a refused definition
        // is reported once and not again by a later step.
        EXPECT_EQ(log.Count("Object definition test.xml: MeshComponent"), 1) << b.xml;
        EXPECT_EQ(log.Count(b.logged), 1) << b.xml;
    }
}

TEST_F(SceneTest, TexturesOfTheComponent)
{
    CMeshComponent mesh;
    NObject::MeshDescription d;
    d.Texture = "wall.png";
    // The description only sets the name here. The texture stays null until SetTexture is called,
    // even though the same name is passed again.
    mesh.InitFromDescription(d, {});
    EXPECT_EQ(mesh.GetTexture(), nullptr); // InitFromDescription does not load
    mesh.SetTexture("wall.png");
    const NPlatform::TexturePtr wall = mesh.GetTexture();
    ASSERT_TRUE(wall);
    // Equality of the pointers shows that the component uses the cached texture and has not loaded
    // a second one.
    EXPECT_EQ(wall, m_Graphics->GetTexture("wall.png"));
    // "NONE" keeps the texture in use.
    mesh.SetTexture("NONE");
    // Name and texture part ways here: the name becomes NONE while wall.png stays in use. Code
    // that reads the name cannot conclude from it which texture is held.
    EXPECT_EQ(mesh.GetTextureName(), "NONE");
    EXPECT_EQ(mesh.GetTexture(), wall);
    // Paintable: an own target of the name; back: the cached texture again.
    mesh.SetTexture("grey_256.png");
    // Turning paintable on swaps the shared texture for a render target made for this component,
    // so paint on it does not reach other users of grey_256.png.
    mesh.SetPaintable(true);
    ASSERT_TRUE(mesh.GetTexture());
    EXPECT_TRUE(mesh.GetTexture()->IsRenderTarget());
    EXPECT_EQ(m_Graphics->GetPaintTargets().size(), 1u);
    // Setting the same name again still builds a new target. The count staying at 1 shows the old
    // one left the list, and the next check shows that the entry left is the one the component now
    // holds.
    mesh.SetTexture("grey_256.png"); // a new target, the old one given back
    EXPECT_EQ(m_Graphics->GetPaintTargets().size(), 1u);
    EXPECT_EQ(m_Graphics->GetPaintTargets()[0], mesh.GetTexture());
    mesh.SetPaintable(false);
    EXPECT_TRUE(m_Graphics->GetPaintTargets().empty());
    EXPECT_EQ(mesh.GetTexture(), m_Graphics->GetTexture("grey_256.png"));
}

// Two clones of one prototype must share nothing that changes while an object lives: mesh
// instance, texture animations, callback records and paint targets.
TEST_F(SceneTest, CopiesHaveTheirOwnInstancesAndAnimations)
{
    const NObject::ComponentPtr prototype = Read(m_Factory->GetDefinitionReader(), kFull);
    const NObject::ComponentPtr a = prototype->Clone();
    const NObject::ComponentPtr b = prototype->Clone();
    ASSERT_TRUE(AsMesh(a)->GetMesh() && AsMesh(b)->GetMesh());
    EXPECT_NE(AsMesh(a)->GetMesh(), AsMesh(b)->GetMesh());
    EXPECT_NE(AsMesh(a)->GetMesh(), AsMesh(prototype)->GetMesh());
    // The playing position is kept inside the animation object. If clones shared it, advancing one
    // would move the face of the other too. The current pointer must also lead into the clone's
    // own animations, still at Angry.
    EXPECT_NE(AsMesh(a)->GetCurrentTextureAnimation(), AsMesh(b)->GetCurrentTextureAnimation());
    EXPECT_EQ(AsMesh(a)->GetCurrentTextureAnimation()->GetName(), "Angry");
    // Records are copied one by one because registration writes an owner into them. A shared
    // record could name only one object.
    EXPECT_NE(AsMesh(a)->GetCallbacks().at("Wave")[0].get(),
              AsMesh(prototype)->GetCallbacks().at("Wave")[0].get());
    // Paintable copies each make a target of their own; the prototype holds none.
    EXPECT_EQ(m_Graphics->GetPaintTargets().size(), 2u);
    EXPECT_EQ(AsMesh(prototype)->GetTexture(), nullptr);
    EXPECT_NE(AsMesh(a)->GetTexture(), AsMesh(b)->GetTexture());
}

// Traces the clock of a texture animation by hand, first with two frames, then with one, and then
// through the component's selection by name.
TEST_F(SceneTest, TextureAnimationTiming)
{
    TextureAnimation two;
    two.Assign("Two", {{"face_idle.png", 0.5f}, {"face_blink.png", 0.25f}});
    // 0.3 and 0.2 add up to exactly the first frame's 0.5, and a frame ends only when its duration
    // is exceeded. The next 0.01 makes 0.51 and moves on, with the elapsed time back at 0 instead
    // of 0.01.
    two.Advance(0.3f);
    two.Advance(0.2f); // 0.5: not past the duration
    EXPECT_EQ(two.GetPosition(), 0u);
    two.Advance(0.01f);
    EXPECT_EQ(two.GetPosition(), 1u);
    EXPECT_FLOAT_EQ(two.GetElapsed(), 0.0f); // the excess is dropped
    two.Advance(0.26f);
    EXPECT_EQ(two.GetPosition(), 0u); // from the last back to the first
    TextureAnimation one;
    one.Assign("One", {{"face_idle.png", 0.1f}});
    // Each step of 1.0 is past the 0.1 duration, so the animation moves on ten times and lands on
    // its only frame each time, with the elapsed time reset.
    for (int i = 0; i < 10; ++i)
    {
        one.Advance(1.0f);
    }
    EXPECT_EQ(one.GetPosition(), 0u);
    EXPECT_FLOAT_EQ(one.GetElapsed(), 0.0f);

    // Selecting the current animation again does not rewind it.
    const NObject::ComponentPtr component = Read(m_Factory->GetDefinitionReader(), kFull);
    CMeshComponent* mesh = AsMesh(component);
    mesh->SetTextureAnimation("Blink");
    // 0.6 is past Blink's first duration of 0.5, so it now stands on its second frame. That gives
    // the repeated selection below something it could wrongly rewind.
    mesh->GetCurrentTextureAnimation()->Advance(0.6f);
    mesh->SetTextureAnimation("Blink");
    EXPECT_EQ(mesh->GetCurrentTextureAnimation()->GetPosition(), 1u);
    mesh->SetTextureAnimation("Angry");
    mesh->SetTextureAnimation("Blink"); // another one first: rewound
    EXPECT_EQ(mesh->GetCurrentTextureAnimation()->GetPosition(), 0u);
    // An unknown name is logged once and leaves the current animation in place, so a misspelt name
    // does not leave the component without one.
    mesh->SetTextureAnimation("Sleep");
    EXPECT_EQ(m_Log.Count("Animation Sleep Not found for sprite"), 1);
    EXPECT_EQ(mesh->GetCurrentTextureAnimation()->GetName(), "Blink");
}

TEST_F(SceneTest, CallbacksAreBoundAtRegistrationAndRunOnceAFrame)
{
    // The queue is a local that the global points to for the length of this test. It is set before
    // any frame runs, since the frames are what fill and drain it.
    NGraphics::CAnimationCallback callbacks;
    g_pAnimationCallback = &callbacks;
    const std::string xml = R"(<MeshComponent>
        <Mesh>KnownPose.x</Mesh><Material>Cel.txt</Material><Texture>NONE</Texture>
        <Paintable>false</Paintable>
        <Color alpha="255" red="255" green="255" blue="255"/><Radius value="5"/>
        <AnimationSet><Name>Wave</Name>
            <Callback><Time time="0.25"/><Type>CALLBACK_PLAY_SOUND</Type><SoundName>wave.wav</SoundName></Callback>
            <Callback><Time time="0.5"/><Type>CALLBACK_SWITCH_ANIMATION</Type><SwitchTo>Kick</SwitchTo></Callback>
        </AnimationSet>
        <AnimationSet><Name>Kick</Name>
            <Callback><Time time="0.5"/><Type>CALLBACK_STOP_ANIMATION</Type></Callback>
        </AnimationSet>
    </MeshComponent>)";
    // The object is put together by hand so that registration is a separate, visible step. The
    // factory takes over ownership with the move, and from then on the returned raw pointer is the
    // way to reach the object.
    auto object = std::make_unique<NObject::CGameObject>();
    object->SetId(m_NextId++);
    NObject::TransformComponent transform;
    transform.SetPosition({0, 0, 10});
    object->SetComponent(transform.Clone());
    object->SetComponent(Read(m_Factory->GetDefinitionReader(), xml));
    NObject::CGameObject* registered = m_Factory->RegisterObject(std::move(object));
    CMeshComponent* mesh = MeshOf(registered);
    // Registration must reach the records of both sets, Wave and Kick, not just those of the set
    // that plays first.
    for (const auto& [set, list] : mesh->GetCallbacks())
    {
        for (const auto& record : list)
        {
            EXPECT_EQ(record->owner, registered) << set;
        }
    }
    NGraphics::CAnimatedMeshInstance* instance = mesh->GetMesh();
    ASSERT_TRUE(instance);
    instance->PlayAnimation("Wave");
    // The index of Wave is kept so that the check after four frames can tell that no switch has
    // happened yet.
    const int wave = instance->GetCurrentSet();
    // Wave lasts 1 s: the sound text at 0.25 s, the switch to Kick at 0.5 s.
    g_FrameDelta = 0.1f;
    // Four frames of 0.1 s take Wave to 0.4 s. The third covers 0.2 to 0.3 s and passes the sound
    // key at 0.25, while the switch key at 0.5 is still ahead.
    for (int i = 0; i < 4; ++i)
    {
        Frame();
    }
    EXPECT_EQ(instance->GetCurrentSet(), wave);
    Frame(); // 0.4 to 0.5 s: keys in [0.4, 0.5), so not yet
    Frame(); // 0.5 s crossed: switched

    EXPECT_EQ(instance->GetAnimationName(instance->GetCurrentSet()), "Kick");
    EXPECT_EQ(callbacks.Pending(), 0u); // drained in the frame
    // The global must not go on pointing at the local queue once the test returns.
    g_pAnimationCallback = nullptr;
}

// The component has a callback but no mesh instance to install it on. Cloning carries the record
// over, registration still succeeds, and the owner stays null.
TEST_F(SceneTest, RegisteringAnObjectWithoutAMeshInstallsNoCallbacks)
{
    CMeshComponent mesh;
    auto data = std::make_unique<NGraphics::AnimationCallbackData>();
    data->type = 2;
    mesh.AddCallback("Wave", std::move(data));
    auto object = std::make_unique<NObject::CGameObject>();
    object->SetId(m_NextId++);
    object->SetComponent(mesh.Clone());
    NObject::CGameObject* registered = m_Factory->RegisterObject(std::move(object));
    EXPECT_EQ(MeshOf(registered)->GetCallbacks().at("Wave")[0]->owner, nullptr);
}

// Runs the actions directly on hand-made records, past the queue and the frame, so that each
// effect can be seen alone. The records are filled in the order time, type, text, owner.
TEST_F(SceneTest, CallbackActionsOnTheOwner)
{
    SObjectDesc d;
    d.mesh = "KnownPose.x";
    NObject::CGameObject* object = MakeObject(d);
    NGraphics::CAnimatedMeshInstance* instance = MeshOf(object)->GetMesh();
    ASSERT_TRUE(instance);
    NGraphics::AnimationCallbackData play{0.5f, 3, "Kick", object};
    NGraphics::CAnimationCallback::Run(play);
    EXPECT_EQ(instance->GetAnimationName(instance->GetCurrentSet()), "Kick");
    // The track is read after the switch, because the stop below acts on the track that is playing
    // then.
    const int track = instance->GetCurrentTrack();
    NGraphics::AnimationCallbackData stop{0.5f, 2, "", object};
    NGraphics::CAnimationCallback::Run(stop);
    // Stopping places a key on the controller instead of disabling the track at once. Without this
    // update the track would still count as enabled in the check below.
    instance->Update(NMath::Matrix::Identity(), 99); // the disable key is at the current time
    EXPECT_FALSE(instance->GetController()->GetTrackDesc(std::uint32_t(track)).enabled);
    NGraphics::AnimationCallbackData say{0.5f, 1, "step.wav", object};
    NGraphics::CAnimationCallback::Run(say);
    bool shown = false;
    // The sound action leaves its name as a text in layer 0. Other texts may stand there too, so
    // the loop looks for a match anywhere in the layer.
    for (const auto& entry : m_Graphics->GetTextManager()->GetLayer(0))
    {
        shown = shown || entry.Text == "step.wav";
    }
    EXPECT_TRUE(shown);
    // Without a mesh instance (or an owner) the actions do nothing.
    NGraphics::AnimationCallbackData orphan{0.5f, 3, "Kick", nullptr};
    // There is nothing to compare afterwards: the check is that the call returns with a null
    // owner.
    NGraphics::CAnimationCallback::Run(orphan);
}
