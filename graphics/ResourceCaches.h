#pragma once
// The renderer's resource caches: textures by name (and the ones kept across level changes),
// the sky's cube texture, meshes with their static picking copies, materials, and the paint
// targets (render-target copies of images that paint is drawn into). Keys are the names as
// callers give them. Nothing is loaded while the device is lost or before the application
// has a state; a failed load stays cached as none (logged once) until the entry is released.
// The renderer (CGraphics) holds one and forwards its resource calls to it.

#include "graphics/AnimatedMesh.h"
#include "graphics/Material.h"
#include "platform/Mesh.h"
#include "platform/graphics/Texture.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace NGraphics
{
class CGraphics;

class CResourceCaches
{
public:
    // The renderer whose device loads everything and whose materials refer to it.
    explicit CResourceCaches(CGraphics& graphics) : Graphics_(graphics) {}
    CResourceCaches(const CResourceCaches&) = delete;
    CResourceCaches& operator=(const CResourceCaches&) = delete;

    // ---- Textures
    // An uncached texture from "Assets/Textures\\" (a paint target smaller by the texture
    // scale level); logs "Unable to load texture from file: " + name on failure.
    NPlatform::TexturePtr LoadTexture(const std::string& name, bool paintTarget);
    NPlatform::TexturePtr GetTexture(const std::string& name, bool keep = false);
    // Width and height of "Assets/Textures\" + name; false, both 0, when it cannot be read.
    static bool GetImageSize(const std::string& name, float& width, float& height);
    // Every texture the game needs from the start, kept; "bump_256.png" is the bump texture.
    // Makes the white texture too.
    void PreloadTextures();
    // Drops the textures not kept (a level change).
    void ReleaseUnkeptTextures();
    // Drops every texture, kept ones too, the cube, bump and white textures (device loss).
    void ReleaseTextures();
    const NPlatform::TexturePtr& GetBumpTexture() const { return BumpTexture_; }
    // One white texel: what an untextured mesh ("NONE") samples, so that it shows its colour.
    const NPlatform::TexturePtr& GetWhiteTexture() const { return WhiteTexture_; }
    std::size_t GetTextureCacheSize() const { return Textures_.size(); }
    bool IsTextureCached(const std::string& name) const { return Textures_.count(name) != 0; }
    std::size_t GetKeptTextureCount() const { return KeptTextures_.size(); }

    // ---- Paint targets
    // A new paint target, kept in the paint-target list: every call makes a texture of its
    // own (paint is per object), its mips built by the device; the image is decoded and
    // resampled for the first target of a name and texture scale level only, and kept until
    // the textures are released (a level change, a device loss).
    NPlatform::TexturePtr LoadPaintTarget(const std::string& name);
    void ReleasePaintTarget(const NPlatform::TexturePtr& texture);
    void ReleasePaintTargets() { PaintTargets_.clear(); }
    const std::vector<NPlatform::TexturePtr>& GetPaintTargets() const { return PaintTargets_; }
    // How many times a paint target's image was read from its file and decoded.
    std::size_t GetPaintImageDecodes() const { return PaintImageDecodes_; }
    std::size_t GetPaintImageCacheSize() const { return PaintImages_.size(); }

    // ---- The sky's cube texture
    NPlatform::TexturePtr GetCubeTexture();
    NPlatform::TexturePtr LoadCubeTexture();

    // ---- Meshes
    // A new instance of the cached mesh (loaded on first use); null when it did not load.
    std::unique_ptr<CAnimatedMeshInstance> GetMeshInstance(const std::string& name);
    std::unique_ptr<CAnimatedMesh> LoadMesh(const std::string& name);
    // The picking and painting copy; never loads.
    std::shared_ptr<NPlatform::CMesh> GetStaticMesh(const std::string& name) const;
    // A static mesh made in code (the debug sphere and box).
    void AddStaticMesh(const std::string& name, std::shared_ptr<NPlatform::CMesh> mesh);
    // Drops every mesh and static copy.
    void ReleaseMeshes();

    // ---- Materials
    CMaterial* GetMaterial(const std::string& name);
    std::unique_ptr<CMaterial> LoadMaterial(const std::string& name);
    // Changes whenever cached materials are deleted or replaced.
    std::uint64_t GetMaterialGeneration() const { return MaterialGeneration_; }
    // Deletes every cached material, keeping the names (loaded again later).
    void DeleteMaterials();
    // Deletes every cached material and loads it again (device reset, level change).
    void ReloadMaterials();
    // Loads the materials deleted since (a device reset).
    void LoadDeletedMaterials();
    // Forgets every material, names too (shutdown).
    void ReleaseMaterials();

private:
    // A paint target's image at the targets' size: RGBA bytes, rows from the top.
    struct SPaintImage
    {
        int Width = 0;
        int Height = 0;
        std::vector<std::uint8_t> Pixels;
    };
    // The image at the paint targets' size, decoded on first use and kept; null (why says
    // what failed) when it cannot be read.
    const SPaintImage* GetPaintImage(const std::string& name, std::string& why);

    CGraphics& Graphics_;
    std::map<std::string, NPlatform::TexturePtr> Textures_;
    std::vector<NPlatform::TexturePtr> KeptTextures_;
    std::map<std::string, NPlatform::TexturePtr> CubeTextures_;
    std::map<std::string, std::unique_ptr<CAnimatedMesh>> Meshes_;
    std::map<std::string, std::shared_ptr<NPlatform::CMesh>> StaticMeshes_;
    std::map<std::string, std::unique_ptr<CMaterial>> Materials_;
    std::uint64_t MaterialGeneration_ = 1;
    std::vector<NPlatform::TexturePtr> PaintTargets_;
    // By name and texture scale level; failures are not kept, so each is logged as before.
    std::map<std::pair<std::string, std::uint32_t>, SPaintImage> PaintImages_;
    std::size_t PaintImageDecodes_ = 0;
    NPlatform::TexturePtr BumpTexture_;
    NPlatform::TexturePtr WhiteTexture_;
};
} // namespace NGraphics
