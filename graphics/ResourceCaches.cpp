// The renderer's resource caches: textures (and the ones kept across level changes), the
// sky's cube texture, meshes with their static picking copies, materials and the paint
// targets, with what device loss and level changes do to them.

#include "graphics/Graphics.h"

#include "core/GameSettings.h"
#include "core/Globals.h"
#include "core/ReportHelpers.h"
#include "graphics/MeshComponent.h"
#include "object/GameObject.h"
#include "platform/MeshFile.h"

#include <algorithm>

namespace NGraphics
{
namespace
{
const char* const kTextureFolder = "Assets/Textures\\";
const char* const kMaterialFolder = "Assets/Materials\\";
const char* const kCubeTexture = "cube_skybox.dds";

const char* const kPreloadedTextures[] = {"paintsplat1.png",         "paintsplat2.png",
                                          "paintsplat3.png",         "paintsplat4.png",
                                          "paintsplat5.png",         "paintsplat6.png",
                                          "paintsplat7.png",         "paintsplat8.png",
                                          "paintsplat_dense_1.png",  "paintsplat_dense_2.png",
                                          "paintsplat_dense_3.png",  "paintsplat_dense_4.png",
                                          "paintsplat_dense_5.png",  "paintsplat_dense_6.png",
                                          "paintsplat_sparse_1.png", "paintsplat_sparse_2.png",
                                          "paintsplat_sparse_3.png", "paintsplat_sparse_4.png",
                                          "paintsplat_sparse_5.png", "particle_bubble.png",
                                          "particle_steam.png",      "particle_spark.png",
                                          "obj_can_jump.png",        "obj_can_speed.png",
                                          "obj_can_stick.png",       "CrossHair.png",
                                          "MousePointer_Idle.png",   "bump_256.png"};
static_assert(std::size(kPreloadedTextures) == 28);

// Before start-up has set a state (0) nothing is loaded. Without an application (tests)
// the caches are open.
bool ApplicationHasState()
{
    return !g_pApplication || g_pApplication->GetState() != 0;
}
} // namespace

NPlatform::TexturePtr CGraphics::GetTexture(const std::string& name, bool keep)
{
    if (!ApplicationHasState() || g_Settings.bDeviceLost || !Device_.IsCreated())
    {
        return nullptr;
    }
    auto found = Textures_.find(name);
    if (found == Textures_.end())
    {
        found = Textures_.emplace(name, LoadTexture(name, false)).first;
        if (keep && found->second)
        {
            KeptTextures_.push_back(found->second);
        }
    }
    return found->second;
}

bool CGraphics::GetImageSize(const std::string& name, float& width, float& height)
{
    // Outputs are 0 whenever the image cannot be read, so callers never size anything from
    // leftovers.
    width = height = 0.0f;
    int w = 0, h = 0;
    const NPlatform::Result info =
        NPlatform::CRenderDevice::GetImageInfo(std::string(kTextureFolder) + name, w, h);
    if (CheckHResult(info))
    {
        return false;
    }
    width = float(w);
    height = float(h);
    return true;
}

NPlatform::TexturePtr CGraphics::LoadPaintTarget(const std::string& name)
{
    if (!ApplicationHasState() || g_Settings.bDeviceLost || !Device_.IsCreated())
    {
        return nullptr;
    }
    NPlatform::TexturePtr texture = LoadTexture(name, true);
    if (texture)
    {
        PaintTargets_.push_back(texture);
    }
    return texture;
}

void CGraphics::ReleasePaintTarget(const NPlatform::TexturePtr& texture)
{
    if (!texture)
    {
        return;
    }
    const auto found = std::find(PaintTargets_.begin(), PaintTargets_.end(), texture);
    if (found != PaintTargets_.end())
    {
        PaintTargets_.erase(found);
    }
}

NPlatform::TexturePtr CGraphics::GetCubeTexture()
{
    auto found = CubeTextures_.find(kCubeTexture);
    if (found == CubeTextures_.end())
    {
        found = CubeTextures_.emplace(kCubeTexture, LoadCubeTexture()).first;
    }
    return found->second;
}

NPlatform::TexturePtr CGraphics::LoadCubeTexture()
{
    NPlatform::Result result = NPlatform::kOk;
    NPlatform::TexturePtr cube =
        Device_.IsCreated()
            ? Device_.LoadCubeTextureFromFile(std::string(kTextureFolder) + kCubeTexture, &result)
            : nullptr;
    if (!cube)
    {
        CheckHResult(result);
        LogError(std::string("Unable to load cube texture from file: ") + kCubeTexture);
    }
    return cube;
}

std::unique_ptr<CAnimatedMeshInstance> CGraphics::GetMeshInstance(const std::string& name)
{
    auto found = Meshes_.find(name);
    if (found == Meshes_.end())
    {
        found = Meshes_.emplace(name, LoadMesh(name)).first;
    }
    return found->second ? found->second->CreateInstance() : nullptr;
}

std::unique_ptr<CAnimatedMesh> CGraphics::LoadMesh(const std::string& name)
{
    auto mesh = std::make_unique<CAnimatedMesh>();
    if (!mesh->Load(name))
    {
        LogError("Unable to load mesh from file " + name);
        return nullptr;
    }
    // The static copy for picking and painting: every mesh of the file merged at the bind
    // pose, in the 56-byte layout, faces in the file's order (the order intersections
    // report). Made from the loaded meshes: the file is read once.
    bool hadNormals = false;
    std::string error;
    std::shared_ptr<NPlatform::CMesh> copy =
        NPlatform::MergeMeshHierarchy(mesh->GetFile(), hadNormals, error);
    if (!copy)
    {
        LogError("Error: unable to load mesh from file: " + name);
        return mesh;
    }
    if (!hadNormals && !copy->ComputeNormals())
    {
        LogError("Error: Unable to compute normals");
    }
    if (!copy->ComputeTangents())
    {
        LogError("Error: Unable to compute tangents");
    }
    copy->OptimizeInPlace();
    StaticMeshes_[name] = std::move(copy);
    return mesh;
}

std::shared_ptr<NPlatform::CMesh> CGraphics::GetStaticMesh(const std::string& name) const
{
    const auto found = StaticMeshes_.find(name);
    return found == StaticMeshes_.end() ? nullptr : found->second;
}

CMaterial* CGraphics::GetMaterial(const std::string& name)
{
    auto found = Materials_.find(name);
    if (found == Materials_.end())
    {
        found = Materials_.emplace(name, LoadMaterial(name)).first;
        ++MaterialGeneration_;
    }
    else if (!found->second)
    {
        found->second = LoadMaterial(name);
        ++MaterialGeneration_;
    }
    return found->second.get();
}

std::unique_ptr<CMaterial> CGraphics::LoadMaterial(const std::string& name)
{
    return CMaterial::Load(std::string(kMaterialFolder) + name, *this);
}

void CGraphics::DeleteMaterials()
{
    for (auto& [name, material] : Materials_)
    {
        material.reset();
    }
    ++MaterialGeneration_;
}

void CGraphics::ReloadMaterials()
{
    // Materials hold render targets and paint targets; after those were released (device
    // loss, level change) the old materials would draw into and from released textures.
    DeleteMaterials();
    for (auto& [name, material] : Materials_)
    {
        material = LoadMaterial(name);
    }
    ++MaterialGeneration_;
}

void CGraphics::PreloadTextures()
{
    for (const char* name : kPreloadedTextures)
    {
        NPlatform::TexturePtr texture = GetTexture(name, true);
        if (std::string(name) == "bump_256.png")
        {
            BumpTexture_ = texture;
        }
    }
}

void CGraphics::ReleaseUnkeptTextures()
{
    for (auto it = Textures_.begin(); it != Textures_.end();)
    {
        const bool kept = it->second && std::find(KeptTextures_.begin(), KeptTextures_.end(),
                                                  it->second) != KeptTextures_.end();
        it = kept ? std::next(it) : Textures_.erase(it);
    }
    // Placeholder: particles point at textures and are all killed here once the particle
    // system exists.
}

void CGraphics::RestoreListTextures(const std::vector<NObject::CGameObject*>& list)
{
    for (NObject::CGameObject* object : list)
    {
        if (!object || object->IsDead() || !object->Get<NObject::CGraphicsComponent>())
        {
            continue;
        }
        if (NObject::CMeshComponent* mesh = NObject::CMeshComponent::Of(*object))
        {
            const std::string name = mesh->GetTextureName();
            mesh->SetTexture(name);
        }
        // Placeholder: sprites reset their animations once the sprite component exists.
    }
}

void CGraphics::RestoreObjectTextures()
{
    RestoreListTextures(ListMesh);
    RestoreListTextures(List2D);
    RestoreListTextures(ListBillboardTransparent);
    RestoreListTextures(ListBillboardOpaque);
    RestoreListTextures(ListUI);
    if (ShaderManager_)
    {
        ShaderManager_->RestoreQueuedTextures();
    }
}

void CGraphics::RestoreRenderLists()
{
    // Placeholder: the head-up display is reset here once it exists.
    RestoreObjectTextures();
    // The materials' targets went with ReleaseRenderTargets.
    ReloadMaterials();
}

void CGraphics::ReloadMeshTextures()
{
    for (NObject::CGameObject* object : ListMesh)
    {
        NObject::CMeshComponent* mesh =
            object && !object->IsDead() ? NObject::CMeshComponent::Of(*object) : nullptr;
        if (mesh && mesh->IsPaintable() && mesh->GetTextureName() != "NONE")
        {
            const std::string name = mesh->GetTextureName();
            mesh->SetTexture(name);
        }
    }
}
} // namespace NGraphics
