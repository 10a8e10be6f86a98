#include "editor/NewTexturedQuadWindow.h"

#include "core/GameSettings.h"
#include "core/Globals.h"
#include "core/StringHelpers.h"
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
    return true;
}

NObject::CGameObject* CNewTexturedQuadWindow::Quad() const
{
    NObject::CGameObject* quad =
        QuadId_ && g_pObjectFactory ? g_pObjectFactory->GetObjectByID(QuadId_) : nullptr;
    return quad && !quad->IsDead() ? quad : nullptr;
}

void CNewTexturedQuadWindow::Update()
{
    if (TakeClick(Cancel))
    {
        if (NObject::CGameObject* quad = Quad())
        {
            g_pObjectFactory->DestroyObject(quad);
        }
        Close();
        return;
    }
    if (TakeClick(Small))
    {
        SizeChoice_ = SIZE_SMALL;
    }
    else if (TakeClick(Medium))
    {
        SizeChoice_ = SIZE_MEDIUM;
    }
    else if (TakeClick(Large))
    {
        SizeChoice_ = SIZE_LARGE;
    }
    std::string selected = List->GetSelectedText();
    RemoveSpaces(selected);
    ToLowerInPlace(selected);
    NObject::CGameObject* quad = Quad();
    if (!selected.empty() && selected != Given_ && quad && g_Settings.bEditorMode)
    {
        Given_ = selected;
        if (NObject::CMeshComponent* mesh = NObject::CMeshComponent::Of(*quad))
        {
            mesh->SetTexture(selected);
        }
    }
    if (TakeClick(CreateButton) && !selected.empty())
    {
        CLevel* level = g_pLevelManager ? g_pLevelManager->GetCurrentLevel() : nullptr;
        if (quad && level)
        {
            level->AddObject(quad);
        }
        Close();
    }
}
} // namespace NInterface
