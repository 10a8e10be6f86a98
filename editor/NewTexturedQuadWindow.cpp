/*
 * Manages a preview quad that belongs to the dialog until the level takes it. QuadId_ carries that
 * ownership: MakeQuad sets it, DestroyQuad destroys the object and resets it, and a successful
 * CREATE resets it without destroying. Update works in a fixed order, first cancel, then size,
 * then texture, then create, so a click on CREATE acts on the quad as it stands after that frame's
 * other changes.
 */
#include "editor/NewTexturedQuadWindow.h"

#include "core/GameSettings.h"
#include "core/Globals.h"
#include "core/ReportHelpers.h"
#include "core/StringHelpers.h"
#include "editor/Editor.h"
#include "game/Level.h"
#include "game/LevelManager.h"
#include "graphics/MeshComponent.h"
#include "interface/ButtonControl.h"
#include "interface/ListBoxControl.h"
#include "interface/WindowControl.h"
#include "object/GameObject.h"
#include "object/ObjectFactory.h"

namespace NInterface
{
namespace
{
// Far enough ahead that the whole quad is in view, clear of the near plane.
float DistanceFor(float side)
{
    // Sides of 2, 4 and 8 give distances of 5, 8 and 14.
    return side * 1.5f + 2.0f;
}
} // namespace

const std::vector<std::string>& CNewTexturedQuadWindow::Names()
{
    static const std::vector<std::string> names{
        "Tooltip_intro.png", "grey_512.png",      "white_256.png",     "white_512.png",
        "jump_256.png",      "jump_512.png",      "speed_256.png",     "speed_512.png",
        "stick_256.png",     "stick_512.png",     "black_256.png",     "black_512.png",
        "level_text_01.png", "level_text_02.png", "level_text_03.png", "level_text_04.png",
        "level_text_05.png"};
    return names;
}

const char* CNewTexturedQuadWindow::DefinitionOf(std::int32_t size)
{
    switch (size)
    {
    case SIZE_SMALL:
        return "TexturedQuadSmall";
    case SIZE_LARGE:
        return "TexturedQuadLarge";
    default:
        return "TexturedQuadMedium";
    }
}

float CNewTexturedQuadWindow::SideOf(std::int32_t size)
{
    switch (size)
    {
    case SIZE_SMALL:
        return 2.0f;
    case SIZE_LARGE:
        return 8.0f;
    default:
        return 4.0f;
    }
}

CNewTexturedQuadWindow::~CNewTexturedQuadWindow()
{
    // Does nothing after a Close or a CREATE that handed the quad over, because QuadId_ is 0 by
    // then.
    DestroyQuad();
}

bool CNewTexturedQuadWindow::Create()
{
    if (!MakePanel({10.0f, 10.0f}, {300.0f, 200.0f}))
    {
        return false;
    }
    MakeTitle({0.2f, 0.01f}, "New Textured Quad");
    CreateButton = MakeButton({0.05f, 0.8f}, {0.3f, 0.15f}, "CREATE");
    Cancel = MakeButton({0.65f, 0.8f}, {0.3f, 0.15f}, "CANCEL");
    Small = MakeButton({0.65f, 0.2f}, {0.3f, 0.15f}, "SMALL");
    Medium = MakeButton({0.65f, 0.38f}, {0.3f, 0.15f}, "MEDIUM");
    Large = MakeButton({0.65f, 0.56f}, {0.3f, 0.15f}, "LARGE");
    List = MakeList(Names());
    if (!List || !CreateButton || !Cancel || !Small || !Medium || !Large)
    {
        return false;
    }
    List->MoveTo({40.0f, 40.0f});
    // Comes last, so a dialog whose controls failed never creates a quad.
    MakeQuad();
    ConsolePrint("Textured quad: pick a texture, then CREATE");
    return true;
}

NObject::CGameObject* CNewTexturedQuadWindow::Quad() const
{
    // An id of 0 means no quad. The lookup also covers a quad deleted elsewhere in the editor, for
    // which the result is null and not a stale pointer.
    NObject::CGameObject* quad =
        QuadId_ && g_pObjectFactory ? g_pObjectFactory->GetObjectByID(QuadId_) : nullptr;
    return quad && !quad->IsDead() ? quad : nullptr;
}

void CNewTexturedQuadWindow::DestroyQuad()
{
    if (NObject::CGameObject* quad = Quad())
    {
        g_pObjectFactory->DestroyObject(quad);
    }
    // Reset even when no object was found, so an outdated id is not looked up again.
    QuadId_ = 0;
}

void CNewTexturedQuadWindow::MakeQuad()
{
    // The old quad goes first, so there is at most one preview; when the new one cannot be made,
    // the dialog has none.
    DestroyQuad();
    if (!g_Settings.bEditorMode || !g_pEditor)
    {
        return;
    }
    const float side = SideOf(SizeChoice_);
    NObject::CGameObject* quad =
        g_pEditor->CreateObjectFacingCamera(DefinitionOf(SizeChoice_), DistanceFor(side));
    if (!quad)
    {
        // The dialog still works: CREATE and CANCEL then only close it.
        ConsolePrint(std::string("No quad could be made from ") + DefinitionOf(SizeChoice_));
        return;
    }
    QuadId_ = quad->GetId();
    // A quad remade at another size starts with its definition's look, so the texture chosen
    // earlier is applied again.
    if (!Given_.empty())
    {
        if (NObject::CMeshComponent* mesh = NObject::CMeshComponent::Of(*quad))
        {
            mesh->SetTexture(Given_);
        }
    }
}

void CNewTexturedQuadWindow::Close()
{
    DestroyQuad();
    CEditorDialog::Close();
}

void CNewTexturedQuadWindow::Update()
{
    if (TakeClick(Cancel))
    {
        Close();
        return;
    }
    std::int32_t size = SizeChoice_;
    if (TakeClick(Small))
    {
        size = SIZE_SMALL;
    }
    else if (TakeClick(Medium))
    {
        size = SIZE_MEDIUM;
    }
    else if (TakeClick(Large))
    {
        size = SIZE_LARGE;
    }
    // Pressing the button of the current size does nothing; the quad is remade only on a real
    // change.
    if (size != SizeChoice_)
    {
        SizeChoice_ = size;
        MakeQuad();
    }
    // Cleaned before it is compared or used: "Tooltip_intro.png" becomes "tooltip_intro.png".
    // Given_ holds the same form, so the comparison below matches.
    std::string selected = List->GetSelectedText();
    RemoveSpaces(selected);
    ToLowerInPlace(selected);
    // Fetched after a possible MakeQuad, which destroys the previous object; a pointer taken
    // earlier would refer to that one.
    NObject::CGameObject* quad = Quad();
    // Given once per choice: a paintable quad would lose its paint target every frame.
    if (!selected.empty() && selected != Given_ && quad && g_Settings.bEditorMode)
    {
        // Recorded only when there is a quad to wear it, so a choice made without one is applied
        // as soon as a quad exists.
        Given_ = selected;
        if (NObject::CMeshComponent* mesh = NObject::CMeshComponent::Of(*quad))
        {
            mesh->SetTexture(selected);
        }
    }
    // Without a chosen row CREATE does nothing and the dialog stays open.
    if (TakeClick(CreateButton) && !selected.empty())
    {
        CLevel* level = g_pLevelManager ? g_pLevelManager->GetCurrentLevel() : nullptr;
        if (quad && level && g_Settings.bEditorMode)
        {
            level->AddObject(quad);
            // The level owns it now: closing must not destroy it.
            QuadId_ = 0;
            ConsolePrint("Textured quad added: " + NObject::CGameObject::GetBaseName(*quad));
        }
        // Closes even when nothing was added; a quad the level did not take still has its id in
        // QuadId_ and is destroyed here.
        Close();
    }
}
} // namespace NInterface
