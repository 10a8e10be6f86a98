// The editor's "New Textured Quad" dialog: the preview quad it makes in front of the camera,
// the size buttons that remake it, the texture shown at once, CANCEL and every other way of
// closing that destroys it, and CREATE that hands it to the level, which saves it and loads
// it back with its texture.

#include "core/GameSettings.h"
#include "core/StringHelpers.h"
#include "editor/EditorDialogTestSupport.h"
#include "editor/NewTexturedQuadWindow.h"
#include "game/LevelWriter.h"
#include "graphics/MeshComponent.h"
#include "support/MathExpect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>

using namespace KovTest;
using namespace NInterface;

namespace
{
// Drives the textured quad dialog through the editor's own command and the window's controls, then
// checks the quad object, the level's object list and the saved file. The fixture loads a
// one-crate level, enables the editor and turns the camera before each test. A click or a chosen
// row takes effect in the DialogFrame that follows, so the checks come after one. The quad exists
// as soon as the dialog opens but joins the level only through CREATE, so whether an id exists and
// whether the object is in the level are asked separately.
const std::string kBody = "<Object><Type>crate</Type><Position><x value=\"0\"/><y value=\"0\"/>"
                          "<z value=\"0\"/></Position></Object>";

// Loading a level turns the editor off, as the game's host does.
class CEditorOffHost : public CTestLevelHost
{
public:
    // The editor is disabled first and the base host's own handling follows. With no editor
    // published, just the base part runs.
    void DisableEditor() override
    {
        if (g_pEditor)
        {
            g_pEditor->Disable();
        }
        CTestLevelHost::DisableEditor();
    }
};

class QuadDialogTest : public EditorDialogTest
{
protected:
    void SetUp() override
    {
        EditorDialogTest::SetUp();
        // A fatal gtest assertion returns only from the function it is in, so a base set-up that
        // stopped early still comes back here. Without this check the calls below would use a null
        // Editor.
        if (!Editor)
        {
            return;
        }
        Level = Load("quads", kBody);
        ASSERT_TRUE(Level);
        Editor->Enable();
        // Somewhere off the grid, turned and looking a little down.
        NGraphics::CCamera& camera = Graphics->GetCamera();
        // The fractions make truncation visible: the height 5.2 has to come out as 5 in the quad's
        // position.
        camera.SetPosition({3.6f, 5.2f, -7.9f});
        camera.Yaw = 0.7f;
        camera.Pitch = 0.3f;
        // Yaw and Pitch are plain fields, so the view is updated before camera.Look is read, by
        // the dialog or by ExpectedPlace.
        camera.UpdateView();
        Logs.Clear();
    }

    // The result can be null when no such window opened, so the tests assert it before use.
    CNewTexturedQuadWindow* OpenQuadDialog()
    {
        Run("AddNewTexturedQuad");
        return Open<CNewTexturedQuadWindow>();
    }

    // Asks by id and not by pointer, so it can still be called once the object has been destroyed.
    bool Exists(std::int32_t id) const { return ObjectById(id) != nullptr; }

    // Compares addresses without reading the object passed in. A current level must be loaded.
    bool InLevel(const NObject::CGameObject* object) const
    {
        for (const NObject::CGameObject* member : Levels.GetCurrentLevel()->GetObjects())
        {
            if (member == object)
            {
                return true;
            }
        }
        return false;
    }

    // Where a quad of that side stands: ahead of the camera along its level view, each
    // coordinate truncated, as the editor's other new objects are.
    NMath::Vector3 ExpectedPlace(float side) const
    {
        const NGraphics::CCamera& camera = Graphics->GetCamera();
        // Leaving out Look.y keeps the quad at the camera's height whatever the pitch. What
        // remains is shorter than a unit vector and is scaled back to length 1, or the distance
        // would shrink as the camera tilts. A camera looking straight up or down would divide by
        // zero here; the pitch of 0.3 stays far from that.
        NMath::Vector3 ahead(camera.Look.x, 0.0f, camera.Look.z);
        const float length = std::sqrt(ahead.x * ahead.x + ahead.z * ahead.z);
        ahead = ahead * (1.0f / length);
        // Larger quads stand farther off: a side of 2 gives a distance of 5, 4 gives 8 and 8 gives
        // 14.
        const NMath::Vector3 p = camera.GetPosition() + ahead * (side * 1.5f + 2.0f);
        // trunc rounds toward zero and can give negative zero, as for -0.4; adding 0.0f turns that
        // into plain zero.
        return {std::trunc(p.x) + 0.0f, std::trunc(p.y) + 0.0f, std::trunc(p.z) + 0.0f};
    }

    static NMath::Vector3 Forward(const NObject::CGameObject& object)
    {
        // The transform is dereferenced unchecked, so the object must have one.
        return NObject::TransformHelpers::GetAxisZ(*object.Get<NObject::TransformComponent>());
    }

    // Returns the whole file unchanged, byte for byte. A file that cannot be opened gives an empty
    // string, which then fails the caller's searches.
    std::string Saved(const std::string& file) const
    {
        std::ifstream in(Folder.Path() / kLevelFolder / file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // Set in SetUp and not updated by a later load; tests that load again ask
    // Levels.GetCurrentLevel() instead.
    CLevel* Level = nullptr;
};
} // namespace

TEST_F(QuadDialogTest, OpeningMakesAMediumQuadAheadOfTheCameraFacingItOutsideTheLevel)
{
    const std::size_t objects = Level->GetObjects().size();
    CNewTexturedQuadWindow* dialog = OpenQuadDialog();
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(Manager->Modal);
    EXPECT_EQ(Rows(*dialog->List).size(), 17u);
    EXPECT_EQ(dialog->GetSizeChoice(), CNewTexturedQuadWindow::SIZE_MEDIUM);
    NObject::CGameObject* quad = dialog->Quad();
    ASSERT_TRUE(quad);
    EXPECT_EQ(NObject::CGameObject::GetBaseName(*quad), "texturedquadmedium");
    EXPECT_FALSE(InLevel(quad));
    EXPECT_EQ(Level->GetObjects().size(), objects);
    EXPECT_EQ(PositionOf(quad), ExpectedPlace(4.0f));
    // Upright, its +z away from the camera: the textured -z side is the one in view.
    const NGraphics::CCamera& camera = Graphics->GetCamera();
    const NMath::Vector3 forward = Forward(*quad);
    EXPECT_NEAR(forward.y, 0.0f, 1e-5f);
    // Look is tilted by the pitch of 0.3, so even a perfectly aligned level forward gives about
    // cos 0.3 = 0.955. That is why the limit is 0.9 and not close to 1.
    EXPECT_GT(forward.x * camera.Look.x + forward.z * camera.Look.z, 0.9f);
    const NMath::Vector3 toCamera = camera.GetPosition() - PositionOf(quad);
    EXPECT_LT(forward.x * toCamera.x + forward.z * toCamera.z, 0.0f);
    EXPECT_EQ(RealErrors(), 0) << FirstError();
}

TEST_F(QuadDialogTest, EachSizeButtonRemakesTheQuadAtItsSizeKeepingTheTexture)
{
    CNewTexturedQuadWindow* dialog = OpenQuadDialog();
    ASSERT_TRUE(dialog);
    // Chosen before the first size click, so each remade quad has to take the texture over from
    // the one it replaces.
    Choose(dialog->List, "jump_256.png");
    DialogFrame();
    struct SCase
    {
        // A pointer to member lets the table name the control; dialog->*c.Button finds it in the
        // open window.
        CButtonControl* CNewTexturedQuadWindow::*Button;
        std::int32_t Size;
        const char* Base;
        float Side;
    };
    // The dialog opens at medium, so medium comes last: that way each click in the table is a real
    // change of size.
    const SCase cases[] = {
        {&CNewTexturedQuadWindow::Small, CNewTexturedQuadWindow::SIZE_SMALL, "texturedquadsmall",
         2.0f},
        {&CNewTexturedQuadWindow::Large, CNewTexturedQuadWindow::SIZE_LARGE, "texturedquadlarge",
         8.0f},
        {&CNewTexturedQuadWindow::Medium, CNewTexturedQuadWindow::SIZE_MEDIUM, "texturedquadmedium",
         4.0f},
    };
    for (const SCase& c : cases)
    {
        // The id is copied out first, because the click destroys this object.
        const std::int32_t before = dialog->Quad()->GetId();
        Click(dialog->*c.Button);
        DialogFrame();
        ASSERT_EQ(Open<CNewTexturedQuadWindow>(), dialog) << c.Base;
        EXPECT_EQ(dialog->GetSizeChoice(), c.Size);
        NObject::CGameObject* quad = dialog->Quad();
        ASSERT_TRUE(quad) << c.Base;
        EXPECT_FALSE(Exists(before)) << c.Base;
        EXPECT_EQ(NObject::CGameObject::GetBaseName(*quad), c.Base);
        EXPECT_EQ(PositionOf(quad), ExpectedPlace(c.Side)) << c.Base;
        // The mesh belongs to the new quad, so it is fetched again for each size.
        const NObject::CMeshComponent* mesh = NObject::CMeshComponent::Of(*quad);
        ASSERT_TRUE(mesh);
        EXPECT_EQ(mesh->GetTextureName(), "jump_256.png") << c.Base;
        EXPECT_TRUE(mesh->GetTexture()) << c.Base;
    }
    // The size already chosen makes nothing new.
    const std::int32_t same = dialog->Quad()->GetId();
    Click(dialog->Medium);
    DialogFrame();
    EXPECT_EQ(dialog->Quad()->GetId(), same);
    EXPECT_EQ(RealErrors(), 0) << FirstError();
}

TEST_F(QuadDialogTest, TheFirstSizeClickedWinsAndTheOthersWaitForTheNextFrame)
{
    CNewTexturedQuadWindow* dialog = OpenQuadDialog();
    ASSERT_TRUE(dialog);
    // Large is clicked before Small, yet the next frame applies Small, so click order does not
    // decide. The Large click stays pending and the second frame applies it without another click.
    Click(dialog->Large);
    Click(dialog->Small);
    DialogFrame();
    EXPECT_EQ(dialog->GetSizeChoice(), CNewTexturedQuadWindow::SIZE_SMALL);
    EXPECT_EQ(NObject::CGameObject::GetBaseName(*dialog->Quad()), "texturedquadsmall");
    DialogFrame();
    EXPECT_EQ(dialog->GetSizeChoice(), CNewTexturedQuadWindow::SIZE_LARGE);
    EXPECT_EQ(NObject::CGameObject::GetBaseName(*dialog->Quad()), "texturedquadlarge");
}

TEST_F(QuadDialogTest, TheChosenRowShowsOnTheQuadAtOnceCleaned)
{
    CNewTexturedQuadWindow* dialog = OpenQuadDialog();
    ASSERT_TRUE(dialog);
    // This pointer can be kept through the loop because changing the texture does not remake the
    // quad; a size click would.
    const NObject::CMeshComponent* mesh = NObject::CMeshComponent::Of(*dialog->Quad());
    ASSERT_TRUE(mesh);
    EXPECT_TRUE(mesh->IsPaintable());
    EXPECT_EQ(mesh->GetTextureName(), "grey_512.png");
    for (const std::string& row : CNewTexturedQuadWindow::Names())
    {
        Choose(dialog->List, row);
        DialogFrame();
        // The mesh holds the name in lower case, so the row is lowered before comparing.
        EXPECT_EQ(mesh->GetTextureName(), ToLowerCopy(row));
        EXPECT_TRUE(mesh->GetTexture()) << row;
    }
    // Every texture of the list exists: none was reported missing.
    EXPECT_EQ(RealErrors(), 0) << FirstError();
}

TEST_F(QuadDialogTest, CancelDestroysTheQuadAndAddsNothing)
{
    const std::size_t objects = Level->GetObjects().size();
    CNewTexturedQuadWindow* dialog = OpenQuadDialog();
    ASSERT_TRUE(dialog);
    const std::int32_t id = dialog->Quad()->GetId();
    // With a row selected the dialog is ready to create, so CANCEL is tested at the point where a
    // quad could have been added.
    Choose(dialog->List, "white_256.png");
    Click(dialog->Cancel);
    DialogFrame();
    EXPECT_FALSE(Manager->ModalWindow);
    EXPECT_FALSE(Manager->Modal);
    EXPECT_FALSE(Exists(id));
    EXPECT_EQ(Level->GetObjects().size(), objects);
}

TEST_F(QuadDialogTest, CreateWithoutARowKeepsTheDialogAndItsQuad)
{
    const std::size_t objects = Level->GetObjects().size();
    CNewTexturedQuadWindow* dialog = OpenQuadDialog();
    ASSERT_TRUE(dialog);
    NObject::CGameObject* quad = dialog->Quad();
    Click(dialog->CreateButton);
    DialogFrame();
    ASSERT_EQ(Open<CNewTexturedQuadWindow>(), dialog);
    // The click must be used up even though nothing was created, or it would still be pending once
    // a row is chosen.
    EXPECT_FALSE(dialog->CreateButton->Clicked);
    EXPECT_EQ(dialog->Quad(), quad);
    EXPECT_FALSE(InLevel(quad));
    EXPECT_EQ(Level->GetObjects().size(), objects);
}

TEST_F(QuadDialogTest, CreateAddsTheQuadToTheLevelWhichSavesItAndLoadsItBack)
{
    const std::size_t objects = Level->GetObjects().size();
    CNewTexturedQuadWindow* dialog = OpenQuadDialog();
    ASSERT_TRUE(dialog);
    // Large is not the default, so the saved type shows that the chosen size reached the level.
    Click(dialog->Large);
    DialogFrame();
    Choose(dialog->List, "level_text_03.png");
    Click(dialog->CreateButton);
    DialogFrame();
    EXPECT_FALSE(Manager->ModalWindow);
    ASSERT_EQ(Level->GetObjects().size(), objects + 1);
    // The handed-over quad is appended, so it is the last object of the level.
    NObject::CGameObject* quad = Level->GetObjects().back();
    EXPECT_EQ(NObject::CGameObject::GetBaseName(*quad), "texturedquadlarge");
    // The level has it now: closing did not destroy it, and a later frame keeps it.
    Frame();
    ASSERT_TRUE(Exists(quad->GetId()));
    // Copied now because the load below replaces the level, and the quad must not be read after
    // that.
    const NMath::Vector3 position = PositionOf(quad);
    const NMath::Vector3 forward = Forward(*quad);

    NLevel::SaveLevelDefinition(Editor->GetMarkers(), "quads2");
    const std::string saved = Saved("quads2.xml");
    EXPECT_NE(saved.find("<Type>texturedquadlarge</Type>"), std::string::npos) << saved;
    EXPECT_NE(saved.find("<Texture>level_text_03.png</Texture>"), std::string::npos) << saved;

    Editor->Disable();
    ASSERT_TRUE(Levels.LoadLevel("quads2"));
    const std::vector<NObject::CGameObject*> quads =
        ObjectsNamed(*Levels.GetCurrentLevel(), "texturedquadlarge");
    ASSERT_EQ(quads.size(), 1u);
    // The values went out to the file and back, so they are compared within a tolerance.
    ExpectNear(PositionOf(quads[0]), position);
    ExpectNear(Forward(*quads[0]), forward);
    const NObject::CMeshComponent* mesh = NObject::CMeshComponent::Of(*quads[0]);
    ASSERT_TRUE(mesh);
    EXPECT_EQ(mesh->GetTextureName(), "level_text_03.png");
    EXPECT_TRUE(mesh->GetTexture());
    EXPECT_TRUE(mesh->IsPaintable());
    EXPECT_EQ(RealErrors(), 0) << FirstError();
}

TEST_F(QuadDialogTest, ClosedAnyOtherWayTheQuadIsDestroyed)
{
    struct SCase
    {
        const char* Name;
        std::function<void()> CloseIt;
    };
    const SCase cases[] = {
        {"editor off", [this] { Editor->Disable(); }},
        {"another dialog", [this] { Run("EditorHelp"); }},
        {"level loaded",
         [this]
         {
             // This host lives only as long as the lambda, so the fixture's Host is put back
             // before returning; otherwise Levels would keep a pointer to a destroyed object.
             CEditorOffHost host;
             Levels.SetHost(&host);
             EXPECT_TRUE(Levels.LoadLevel("quads"));
             Levels.SetHost(&Host);
         }},
    };
    for (const SCase& c : cases)
    {
        // An earlier case may have left the editor off, and the dialog is opened from the editor.
        if (!g_Settings.bEditorMode)
        {
            Editor->Enable();
        }
        CNewTexturedQuadWindow* dialog = OpenQuadDialog();
        ASSERT_TRUE(dialog) << c.Name;
        const std::int32_t id = dialog->Quad()->GetId();
        Choose(dialog->List, "stick_512.png");
        DialogFrame();
        c.CloseIt();
        // Destroyed objects can stay until the purge, so it runs before the id is looked up.
        Factory.PurgeDeadObjects();
        EXPECT_FALSE(Open<CNewTexturedQuadWindow>()) << c.Name;
        EXPECT_FALSE(Exists(id)) << c.Name;
        for (const NObject::CGameObject* object : Levels.GetCurrentLevel()->GetObjects())
        {
            EXPECT_NE(object->GetId(), id) << c.Name;
        }
        // The help dialog opened by the second case is still up and would carry over into the next
        // one.
        Manager->CloseModalWindow();
    }
}
