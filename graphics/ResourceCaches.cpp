/*
 * Loads textures, meshes and materials on first request and keeps them by name until a level
 * change or device loss drops them. The getters look in a map first and fill it through the
 * matching Load method, which does no lookup of its own for textures, meshes and materials. Paint
 * targets differ: each request makes a new texture, and just the decoded image behind it is
 * shared. Loading a mesh also fills the map of static copies, so GetStaticMesh finds a file's copy
 * only after the mesh was requested. Materials carry a generation number that tells holders of raw
 * pointers when to fetch them again.
 */
#include "graphics/ResourceCaches.h"

#include "graphics/Graphics.h"

#include "core/GameSettings.h"
#include "core/Globals.h"
#include "core/ReportHelpers.h"
#include "platform/MeshFile.h"

#include <algorithm>

namespace NGraphics
{
namespace
{
// Names are appended directly, so each folder must end in its separator.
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
// Adding or removing a name above means changing this count as well, or the build stops.
static_assert(std::size(kPreloadedTextures) == 28);

// Before start-up has set a state (0) nothing is loaded. Without an application (tests)
// the caches are open.
bool ApplicationHasState()
{
    return !g_pApplication || g_pApplication->GetState() != 0;
}
} // namespace

NPlatform::TexturePtr CResourceCaches::LoadTexture(const std::string& name, bool paintTarget)
{
    NPlatform::TexturePtr texture;
    std::string why;
    if (paintTarget)
    {
        // Every paint target is a texture of its own, but the image behind it is decoded
        // and resampled once.
        if (const SPaintImage* image = GetPaintImage(name, why))
        {
            // The pixels are handed over with the decoded size, which can be smaller than the
            // file's by the texture scale level.
            texture = Graphics_.GetDevice().CreateTextureFromPixels(
                image->Pixels.data(), image->Width, image->Height, 5, true);
            if (!texture)
            {
                why = "no texture of " + std::to_string(image->Width) + "x" +
                      std::to_string(image->Height) + " can be made";
            }
        }
    }
    else
    {
        const std::string path = kTextureFolder + name;
        int width = 0, height = 0;
        const NPlatform::Result info =
            NPlatform::CRenderDevice::GetImageInfo(path, width, height, &why);
        CheckHResult(info);
        NPlatform::Result result = NPlatform::kOk;
        // The file is loaded only when its size could be read, so after a failed GetImageInfo the
        // log below shows that call's reason. A size of 0 is raised to 1.
        texture = NPlatform::Succeeded(info)
                      ? Graphics_.GetDevice().LoadTextureFromFile(path, std::max(1, width),
                                                                  std::max(1, height), 5, false,
                                                                  &result, &why)
                      : nullptr;
    }
    if (!texture)
    {
        LogError("Unable to load texture from file: " + name + " (" + why + ")");
    }
    return texture;
}

const CResourceCaches::SPaintImage* CResourceCaches::GetPaintImage(const std::string& name,
                                                                   std::string& why)
{
    // The scale level is part of the key, so after it changes the image is decoded again at the
    // new size instead of being reused at the old one.
    const auto key = std::make_pair(name, Graphics_.TextureScaleLevel);
    const auto found = PaintImages_.find(key);
    if (found != PaintImages_.end())
    {
        // Points into the map. Adding other images leaves it valid, but ReleaseUnkeptTextures
        // clears the map, so callers use the pointer at once and do not store it.
        return &found->second;
    }
    const std::string path = kTextureFolder + name;
    int width = 0, height = 0;
    const NPlatform::Result info =
        NPlatform::CRenderDevice::GetImageInfo(path, width, height, &why);
    if (CheckHResult(info))
    {
        return nullptr;
    }
    // Paint targets are smaller by the texture scale level.
    if (Graphics_.TextureScaleLevel > 0)
    {
        // Each level halves both sides, rounding down: 512x256 at level 2 becomes 128x64.
        width >>= Graphics_.TextureScaleLevel;
        height >>= Graphics_.TextureScaleLevel;
    }
    SPaintImage image;
    // Counted before decoding, so a decode that fails counts too.
    ++PaintImageDecodes_;
    // The shift can reach 0 for small images (4 >> 3 is 0), hence the minimum of 1.
    if (NPlatform::Failed(NPlatform::CRenderDevice::DecodeImageFile(
            path, std::max(1, width), std::max(1, height), image.Pixels, image.Width,
            image.Height, &why)))
    {
        return nullptr;
    }
    // Reached only after a successful decode: a failed image leaves no entry, and the next paint
    // target of that name tries the file again.
    return &PaintImages_.emplace(key, std::move(image)).first->second;
}

NPlatform::TexturePtr CResourceCaches::GetTexture(const std::string& name, bool keep)
{
    // Returns before the map is touched. A request that comes too early or during device loss
    // leaves no null entry behind, so the same name loads normally later.
    if (!ApplicationHasState() || g_Settings.bDeviceLost || !Graphics_.GetDevice().IsCreated())
    {
        return nullptr;
    }
    auto found = Textures_.find(name);
    if (found == Textures_.end())
    {
        // The result is stored even when null, which keeps a missing file from being read and
        // logged again at every draw.
        found = Textures_.emplace(name, LoadTexture(name, false)).first;
        // The keep flag counts only on the call that loads the texture; for a name already cached
        // it changes nothing.
        if (keep && found->second)
        {
            KeptTextures_.push_back(found->second);
        }
    }
    return found->second;
}

bool CResourceCaches::GetImageSize(const std::string& name, float& width, float& height)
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

NPlatform::TexturePtr CResourceCaches::LoadPaintTarget(const std::string& name)
{
    // The same conditions as in GetTexture, since LoadTexture itself does not check them.
    if (!ApplicationHasState() || g_Settings.bDeviceLost || !Graphics_.GetDevice().IsCreated())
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

void CResourceCaches::ReleasePaintTarget(const NPlatform::TexturePtr& texture)
{
    if (!texture)
    {
        return;
    }
    // Compared by pointer, because many paint targets can come from the same image name. A texture
    // not in the list is ignored.
    const auto found = std::find(PaintTargets_.begin(), PaintTargets_.end(), texture);
    if (found != PaintTargets_.end())
    {
        PaintTargets_.erase(found);
    }
}

NPlatform::TexturePtr CResourceCaches::GetCubeTexture()
{
    auto found = CubeTextures_.find(kCubeTexture);
    if (found == CubeTextures_.end())
    {
        found = CubeTextures_.emplace(kCubeTexture, LoadCubeTexture()).first;
    }
    return found->second;
}

NPlatform::TexturePtr CResourceCaches::LoadCubeTexture()
{
    NPlatform::Result result = NPlatform::kOk;
    NPlatform::CRenderDevice& device = Graphics_.GetDevice();
    // This reason stands when no load is attempted; result is then still kOk, so the log line
    // below is what tells of the problem.
    std::string why = "there is no device";
    NPlatform::TexturePtr cube =
        device.IsCreated() ? device.LoadCubeTextureFromFile(
                                 std::string(kTextureFolder) + kCubeTexture, &result, &why)
                           : nullptr;
    if (!cube)
    {
        CheckHResult(result);
        LogError(std::string("Unable to load cube texture from file: ") + kCubeTexture + " (" +
                 why + ")");
    }
    return cube;
}

std::unique_ptr<CAnimatedMeshInstance> CResourceCaches::GetMeshInstance(const std::string& name)
{
    auto found = Meshes_.find(name);
    if (found == Meshes_.end())
    {
        found = Meshes_.emplace(name, LoadMesh(name)).first;
    }
    // Each caller gets an instance of its own while the loaded mesh stays in the cache.
    return found->second ? found->second->CreateInstance() : nullptr;
}

// Besides returning the mesh it stores the static copy in StaticMeshes_ under the same name. When
// that copy cannot be made, the mesh is still returned and drawable, but GetStaticMesh gives null
// for it.
std::unique_ptr<CAnimatedMesh> CResourceCaches::LoadMesh(const std::string& name)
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
        LogError("Error: unable to load mesh from file: " + name + " (" + error + ")");
        return mesh;
    }
    // Normals from the file are kept; they are computed only when it had none. A failure here or
    // with the tangents is logged, and the copy is stored all the same.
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

std::shared_ptr<NPlatform::CMesh> CResourceCaches::GetStaticMesh(const std::string& name) const
{
    const auto found = StaticMeshes_.find(name);
    return found == StaticMeshes_.end() ? nullptr : found->second;
}

void CResourceCaches::AddStaticMesh(const std::string& name, std::shared_ptr<NPlatform::CMesh> mesh)
{
    // Replaces a copy of the same name. Whoever got the old one from GetStaticMesh shares its
    // ownership and can go on using it.
    StaticMeshes_[name] = std::move(mesh);
}

void CResourceCaches::ReleaseMeshes()
{
    Meshes_.clear();
    StaticMeshes_.clear();
}

// The cache owns the material. The pointer dies when materials are deleted, reloaded or released,
// so a holder must compare GetMaterialGeneration with the value it saw when it fetched the
// pointer.
CMaterial* CResourceCaches::GetMaterial(const std::string& name)
{
    auto found = Materials_.find(name);
    if (found == Materials_.end())
    {
        found = Materials_.emplace(name, LoadMaterial(name)).first;
        ++MaterialGeneration_;
    }
    else if (!found->second)
    {
        // Unlike a texture, a null material is loaded again at every request: the entry may have
        // been emptied by DeleteMaterials, or its last load may have failed. The generation rises
        // in either case.
        found->second = LoadMaterial(name);
        ++MaterialGeneration_;
    }
    return found->second.get();
}

std::unique_ptr<CMaterial> CResourceCaches::LoadMaterial(const std::string& name)
{
    return CMaterial::Load(std::string(kMaterialFolder) + name, Graphics_);
}

void CResourceCaches::DeleteMaterials()
{
    for (auto& [name, material] : Materials_)
    {
        // Only the material goes; its name stays as the list of what LoadDeletedMaterials has to
        // load.
        material.reset();
    }
    ++MaterialGeneration_;
}

void CResourceCaches::LoadDeletedMaterials()
{
    for (auto& [name, material] : Materials_)
    {
        // Materials fetched through GetMaterial since the deletion are already back and are left
        // alone, so pointers to them stay valid.
        if (!material)
        {
            material = LoadMaterial(name);
        }
    }
    ++MaterialGeneration_;
}

void CResourceCaches::ReleaseMaterials()
{
    Materials_.clear();
    ++MaterialGeneration_;
}

void CResourceCaches::ReloadMaterials()
{
    // Materials hold render targets and paint targets; after those were released (device
    // loss, level change) the old materials would draw into and from released textures.
    DeleteMaterials();
    for (auto& [name, material] : Materials_)
    {
        material = LoadMaterial(name);
    }
    // The generation rises twice in a reload, once in DeleteMaterials and once here: from 1 it
    // goes to 3. Holders should test for a difference, not for a step of one.
    ++MaterialGeneration_;
}

void CResourceCaches::PreloadTextures()
{
    for (const char* name : kPreloadedTextures)
    {
        // Passing true puts each loaded texture on the kept list, so it survives
        // ReleaseUnkeptTextures.
        NPlatform::TexturePtr texture = GetTexture(name, true);
        if (std::string(name) == "bump_256.png")
        {
            BumpTexture_ = texture;
        }
    }
    const std::uint8_t white[4] = {255, 255, 255, 255};
    WhiteTexture_ = Graphics_.GetDevice().CreateTextureFromPixels(white, 1, 1, 1, false);
}

void CResourceCaches::ReleaseUnkeptTextures()
{
    for (auto it = Textures_.begin(); it != Textures_.end();)
    {
        // Names whose load failed hold null and count as not kept, so they are dropped and get a
        // new try after a level change.
        const bool kept = it->second && std::find(KeptTextures_.begin(), KeptTextures_.end(),
                                                  it->second) != KeptTextures_.end();
        it = kept ? std::next(it) : Textures_.erase(it);
    }
    // A level change reads its paint targets' images afresh.
    PaintImages_.clear();
    // The renderer kills the particles, which hold these textures, with them.
}

void CResourceCaches::ReleaseTextures()
{
    // Must come first: with the kept list empty, the next call finds nothing to spare and erases
    // every named texture along with the paint images. Paint targets themselves are released
    // separately.
    KeptTextures_.clear();
    ReleaseUnkeptTextures();
    CubeTextures_.clear();
    BumpTexture_.reset();
    WhiteTexture_.reset();
}

} // namespace NGraphics
