// The 3D pass and the render lists: objects reach the renderer through the end-of-frame
// purge, mesh objects become render jobs in the next 3D pass, and the purge takes dead
// objects out of every list and job queue before it frees them.

#include "graphics/Graphics.h"

#include "core/Globals.h"
#include "core/ReportHelpers.h"
#include "graphics/AnimationCallback.h"
#include "graphics/MeshComponent.h"
#include "graphics/SpriteComponent.h"
#include "object/GameObject.h"
#include "object/ObjectFactory.h"
#include "object/TransformComponent.h"

#include <algorithm>

namespace NGraphics
{
namespace
{
void EraseDead(std::vector<NObject::CGameObject*>& list)
{
    std::erase_if(list, [](const NObject::CGameObject* o) { return !o || o->IsDead(); });
}
} // namespace

void CGraphics::CreateSkybox()
{
    if (!ListSkybox.empty() || !g_pObjectFactory)
    {
        return;
    }
    if (NObject::CGameObject* sky = g_pObjectFactory->CreateObject("Skybox"))
    {
        ListSkybox.push_back(sky);
    }
}

void CGraphics::RemoveDeadFromRenderLists()
{
    for (auto* list :
         {&List2D, &ListMesh, &ListBillboardOpaque, &ListBillboardTransparent, &ListUI})
    {
        EraseDead(*list);
    }
    // The highlight and sky lists hold objects too: a highlight killed outside the 3D pass
    // or a sky object destroyed by a level change must leave them as well.
    EraseDead(ListHighlight);
    EraseDead(ListSkybox);
    if (ScreenOverlay_ && ScreenOverlay_->IsDead())
    {
        ScreenOverlay_ = nullptr;
    }
    // The queues keep jobs across frames; a job of an object freed by this purge would be
    // read by the next draw (and by the frames that never draw queue 9).
    if (ShaderManager_)
    {
        ShaderManager_->RemoveDeadJobsEverywhere();
    }
}

void CGraphics::SortObjectsIntoRenderLists(const GameObjectList& objects)
{
    for (NObject::CGameObject* object : objects)
    {
        if (!object || object->IsDead())
        {
            continue;
        }
        const NObject::CGraphicsComponent* graphics = object->Get<NObject::CGraphicsComponent>();
        if (!graphics)
        {
            continue;
        }
        switch (graphics->GetGraphicsType())
        {
        case NObject::CGraphicsComponent::GRAPHICS_2D:
            List2D.push_back(object);
            break;
        case NObject::CGraphicsComponent::GRAPHICS_UI:
            ListUI.push_back(object);
            break;
        case NObject::CGraphicsComponent::GRAPHICS_MESH:
            ListMesh.push_back(object);
            break;
        case NObject::CGraphicsComponent::GRAPHICS_BILLBOARD:
        {
            const NObject::CSpriteComponent* sprite = NObject::CSpriteComponent::Of(*object);
            (sprite && sprite->Transparent ? ListBillboardTransparent : ListBillboardOpaque)
                .push_back(object);
            break;
        }
        default:
            break;
        }
    }
}

void CGraphics::QueueFrameJobs(NPlatform::SFrame* frame, NObject::CGameObject* object)
{
    if (!frame || !object || !ShaderManager_)
    {
        return;
    }
    const NObject::CMeshComponent* mesh = NObject::CMeshComponent::Of(*object);
    const bool transparent = mesh && mesh->IsTransparent();
    for (NPlatform::SMeshContainer* c = frame->meshContainer.get(); c; c = c->next.get())
    {
        RenderJob job;
        job.Frame = frame;
        job.Container = c;
        job.Object = object;
        job.ContainerIndex = ContainerCounter_++;
        job.Transparent = transparent;
        ShaderManager_->NewJobs().push_back(job);
    }
    QueueFrameJobs(frame->sibling.get(), object);
    QueueFrameJobs(frame->firstChild.get(), object);
}

void CGraphics::Render3D()
{
    ++FrameNumber_;
    for (NObject::CGameObject* object : ListMesh)
    {
        if (!object || object->IsDead() || !object->Get<NObject::TransformComponent>())
        {
            continue;
        }
        NObject::CMeshComponent* mesh = NObject::CMeshComponent::Of(*object);
        if (!mesh || !mesh->GetMesh())
        {
            // No mesh ("Mesh" with a "Type", or a file that did not load): nothing to draw,
            // and the object leaves the list with the others.
            continue;
        }
        // Objects made while the game runs come from a prototype without a texture.
        if (!mesh->GetTexture() && mesh->GetTextureName() != "NONE" &&
            !mesh->GetTextureName().empty())
        {
            const std::string name = mesh->GetTextureName();
            mesh->SetTexture(name);
        }
        ContainerCounter_ = 0;
        QueueFrameJobs(mesh->GetMesh()->GetRoot(), object);
    }
    for (NObject::CGameObject* object : ListHighlight)
    {
        NObject::CMeshComponent* mesh = object ? NObject::CMeshComponent::Of(*object) : nullptr;
        if (!mesh || !mesh->GetMesh())
        {
            continue;
        }
        // Each highlight's containers count from 0, so each selects its material's subsets
        // from the first.
        ContainerCounter_ = 0;
        QueueFrameJobs(mesh->GetMesh()->GetRoot(), object);
    }
    ContainerCounter_ = 0;
    ListMesh.clear();

    if (ShaderManager_)
    {
        ShaderManager_->RenderScene();
    }

    // Highlights come from the object factory, which frees them at its purge.
    for (NObject::CGameObject* object : ListHighlight)
    {
        if (g_pObjectFactory)
        {
            g_pObjectFactory->DestroyObject(object);
        }
    }
    ListHighlight.clear();

    // The animation callbacks the draws fired, run now: before the purge frees the objects
    // whose mesh components own the records.
    if (g_pAnimationCallback)
    {
        g_pAnimationCallback->Update();
    }
}
} // namespace NGraphics
