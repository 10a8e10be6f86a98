#pragma once
// The graphics component of every three-dimensional object: the object's own instance of a
// cached mesh, the names of its material and texture, the texture in use (a cached texture,
// or the object's own paint target when it is paintable), bounding sphere, colour, paint
// scale, hot spots, texture animations and the callbacks of the mesh's animation sets.
//
// Textures are held by reference count, so nothing here can dangle; but the renderer's
// caches replace textures on a device reset or a level change, and whatever is drawn is
// looked up again by name (texture animation frames at each draw, the texture through
// SetTexture when the renderer restores its lists).

#include "core/NMathTypes.h"
#include "graphics/AnimationCallback.h"
#include "object/GraphicsComponent.h"
#include "platform/graphics/Texture.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace NGraphics
{
class CAnimatedMeshInstance;
}

namespace NObject
{
// A frame keeps only its texture's name: the draws look it up in the cache, which may have
// replaced the texture (device reset, level change) since the frame was made.
struct TextureFrame
{
    std::string TextureName;
    float Duration = 0.0f;
};

struct TextureFrameDescription
{
    std::string TextureName;
    float Duration = 0.0f;
};

// Cycles a mesh's texture through frames with durations.
class TextureAnimation
{
public:
    TextureAnimation() = default;
    // Same name, frames made anew (their textures loaded into the cache), rewound.
    TextureAnimation(const TextureAnimation& source);
    TextureAnimation& operator=(const TextureAnimation&) = delete;

    void Assign(const std::string& name, const std::vector<TextureFrameDescription>& frames);
    // With two frames or more: elapsed += delta; once the current frame's duration is
    // strictly less than elapsed, the next frame (the first after the last) becomes current
    // from an elapsed time of 0.
    void Advance(float delta);
    void Rewind();

    const std::string& GetName() const { return Name_; }
    const TextureFrame* GetCurrentFrame() const
    {
        return Position_ < Frames_.size() ? Frames_[Position_].get() : nullptr;
    }
    std::size_t GetPosition() const { return Position_; }
    float GetElapsed() const { return Elapsed_; }
    std::size_t GetFrameCount() const { return Frames_.size(); }

    // The renderer's frame in which the animation last advanced (once per drawn frame).
    std::uint64_t LastAdvancedFrame = ~std::uint64_t(0);

private:
    std::string Name_;
    float Elapsed_ = 0.0f;
    std::vector<std::unique_ptr<TextureFrame>> Frames_;
    std::size_t Position_ = 0;
};

// What the definition reader and the editor's highlight fill a mesh component from.
struct MeshDescription
{
    std::unique_ptr<NGraphics::CAnimatedMeshInstance> Mesh;
    std::string Material;
    std::string Texture;
    bool Paintable = false;
    bool PostProcess = true;
    bool Visible = true;
    bool Transparent = false;
    float Radius = 0.0f;
    std::uint32_t Color = 0xFFFFFFFF;
    float PaintScaleX = 1.0f, PaintScaleY = 1.0f;
    std::map<std::string, NMath::Vector3> HotSpots;
};

using CallbackLists =
    std::map<std::string, std::vector<std::unique_ptr<NGraphics::AnimationCallbackData>>>;

class CMeshComponent final : public CGraphicsComponent
{
public:
    CMeshComponent();
    // Same fields, a new instance of the source's mesh, the texture (a new paint target when
    // paintable, else the source's), deep copies of the animations and callbacks.
    CMeshComponent(const CMeshComponent& source);
    CMeshComponent& operator=(const CMeshComponent&) = delete;
    // Gives a paint target back to the renderer: paint targets are the component's own.
    ~CMeshComponent() override;

    KOV_COMPONENT_ALLOC(CMeshComponent, NMemory::ComponentAlloc<CMeshComponent>)

    // The object's mesh component: null when its graphics component is none or another kind.
    static CMeshComponent* Of(const CGameObject& object);

    // While one stands, copies of paintable components make no paint target (their texture
    // stays none): for an object whose maker turns it unpaintable straight after the copy,
    // whose target would be thrown away unused.
    class CSkipPaintTargets
    {
    public:
        CSkipPaintTargets() { ++Depth_; }
        ~CSkipPaintTargets() { --Depth_; }
        CSkipPaintTargets(const CSkipPaintTargets&) = delete;
        CSkipPaintTargets& operator=(const CSkipPaintTargets&) = delete;
        static bool Active() { return Depth_ > 0; }

    private:
        static inline int Depth_ = 0;
    };

    int32_t GetGraphicsType() const override { return GRAPHICS_MESH; }
    void SetVisible(bool visible) override { Visible_ = visible; }
    void SetColor(uint32_t color) override { Color_ = color; }
    // Binds the object into every callback record and arms them on the mesh instance.
    void InstallAnimationCallbacks(CGameObject& object) override;

    // Takes the description's mesh instance (releasing any held) and fields; does not load
    // the texture.
    void InitFromDescription(MeshDescription& description, const NMath::Vector3& centre);
    // "NONE" keeps the texture in use; a paintable component gets a new paint target of the
    // name, another the cached texture of that name.
    void SetTexture(const std::string& name);
    void SetPaintable(bool paintable);
    // Gives back the paint target the copy made: a definition's prototype paints nothing,
    // and each object cloned from it makes its own.
    void DropPaintTarget();
    // Makes the named animation current and rewinds it, unless it is current already.
    void SetTextureAnimation(const std::string& name);
    void CopyAnimations(const std::map<std::string, std::unique_ptr<TextureAnimation>>& source);
    void CopyCallbackLists(const CallbackLists& source);
    void AddCallback(const std::string& setName,
                     std::unique_ptr<NGraphics::AnimationCallbackData> callback);
    // Advances the current texture animation once per renderer frame.
    void AdvanceTextureAnimation(float delta, std::uint64_t frame);

    NGraphics::CAnimatedMeshInstance* GetMesh() const { return Mesh_.get(); }
    std::string GetMeshName() const;
    const std::string& GetMaterialName() const { return MaterialName_; }
    const std::string& GetTextureName() const { return TextureName_; }
    const NPlatform::TexturePtr& GetTexture() const { return Texture_; }
    bool IsVisible() const { return Visible_; }
    bool IsPaintable() const { return Paintable_; }
    bool IsTransparent() const { return Transparent_; }
    void SetTransparent(bool transparent) { Transparent_ = transparent; }
    bool GetPostProcess() const { return PostProcess_; }
    void SetPostProcess(bool postProcess) { PostProcess_ = postProcess; }
    float GetRadius() const { return Radius_; }
    const NMath::Vector3& GetCenter() const { return Center_; }
    uint32_t GetColor() const { return Color_; }
    float GetPaintScaleX() const { return PaintScaleX_; }
    float GetPaintScaleY() const { return PaintScaleY_; }
    const std::map<std::string, NMath::Vector3>& GetHotSpots() const { return HotSpots_; }
    TextureAnimation* GetCurrentTextureAnimation() const { return CurrentAnimation_; }
    const std::map<std::string, std::unique_ptr<TextureAnimation>>& GetTextureAnimations() const
    {
        return Animations_;
    }
    const CallbackLists& GetCallbacks() const { return Callbacks_; }

private:
    void ReleaseOwnPaintTarget();

    bool Transparent_ = false;
    float Radius_ = 0.0f;
    NMath::Vector3 Center_;
    std::unique_ptr<NGraphics::CAnimatedMeshInstance> Mesh_;
    std::string MaterialName_;
    std::string TextureName_;
    NPlatform::TexturePtr Texture_;
    bool Visible_ = true;
    bool Paintable_ = false;
    float PaintScaleX_ = 1.0f, PaintScaleY_ = 1.0f;
    uint32_t Color_ = 0xFFFFFFFF;
    bool PostProcess_ = true;
    TextureAnimation* CurrentAnimation_ = nullptr;
    std::map<std::string, std::unique_ptr<TextureAnimation>> Animations_;
    CallbackLists Callbacks_;
    std::map<std::string, NMath::Vector3> HotSpots_;
};

} // namespace NObject

class CDefinitionReader;

namespace NGraphics
{
// Puts the "MeshComponent" reader into the object factory's table (before it reads the
// definitions).
void RegisterMeshComponentReader(CDefinitionReader& reader);
} // namespace NGraphics
