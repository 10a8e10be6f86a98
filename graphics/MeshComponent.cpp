// The mesh component and its texture animations.

#include "graphics/MeshComponent.h"

#include "core/Globals.h"
#include "core/ReportHelpers.h"
#include "graphics/AnimatedMesh.h"
#include "graphics/Graphics.h"
#include "object/GameObject.h"

namespace NObject
{
namespace
{
// Loads a frame's texture into the cache now rather than at its first draw.
void WarmTextureCache(const std::string& name)
{
    // Without a renderer nothing is loaded, yet the frames are still built, since they hold names
    // and not textures.
    if (g_pGraphics)
    {
        g_pGraphics->GetTexture(name, false);
    }
}
} // namespace

// ---- TextureAnimation ----------------------------------------------------------------------

TextureAnimation::TextureAnimation(const TextureAnimation& source) : Name_(source.Name_)
{
    // Only names and durations are taken over. Position, elapsed time and LastAdvancedFrame keep
    // their defaults, so the copy starts at its first frame and runs independently of the source.
    for (const auto& frame : source.Frames_)
    {
        auto copy = std::make_unique<TextureFrame>();
        copy->TextureName = frame->TextureName;
        WarmTextureCache(frame->TextureName);
        copy->Duration = frame->Duration;
        Frames_.push_back(std::move(copy));
    }
}

void TextureAnimation::Assign(const std::string& name,
                              const std::vector<TextureFrameDescription>& frames)
{
    Name_ = name;
    for (const TextureFrameDescription& description : frames)
    {
        auto frame = std::make_unique<TextureFrame>();
        frame->TextureName = description.TextureName;
        WarmTextureCache(description.TextureName);
        frame->Duration = description.Duration;
        Frames_.push_back(std::move(frame));
    }
    Rewind();
}

void TextureAnimation::Rewind()
{
    Position_ = 0;
    Elapsed_ = 0.0f;
}

void TextureAnimation::Advance(float delta)
{
    if (Frames_.size() < 2)
    {
        return;
    }
    Elapsed_ += delta;
    // With durations of 0.1 and steps of 0.04, the third call reaches 0.12 and moves on. One call
    // moves at most one frame, however large delta is.
    if (Frames_[Position_]->Duration < Elapsed_)
    {
        Position_ = (Position_ + 1) % Frames_.size();
        Elapsed_ = 0.0f; // the excess is dropped
    }
}

// ---- CMeshComponent ------------------------------------------------------------------------

CMeshComponent::CMeshComponent() = default;

// The type check is what makes the static_cast valid, so GRAPHICS_MESH must be returned by this
// class alone.
CMeshComponent* CMeshComponent::Of(const CGameObject& object)
{
    CGraphicsComponent* graphics = object.Get<CGraphicsComponent>();
    if (!graphics || graphics->GetGraphicsType() != GRAPHICS_MESH)
    {
        return nullptr;
    }
    return static_cast<CMeshComponent*>(graphics);
}

// The initialiser list copies the plain fields. The mesh, texture, animations and callbacks need
// an instance or ownership of their own and are handled in the body.
CMeshComponent::CMeshComponent(const CMeshComponent& source)
    : CGraphicsComponent(source), Transparent_(source.Transparent_), Radius_(source.Radius_),
      Center_(source.Center_), MaterialName_(source.MaterialName_),
      TextureName_(source.TextureName_), Visible_(source.Visible_), Paintable_(source.Paintable_),
      PaintScaleX_(source.PaintScaleX_), PaintScaleY_(source.PaintScaleY_), Color_(source.Color_),
      PostProcess_(source.PostProcess_), HotSpots_(source.HotSpots_)
{
    if (source.Mesh_ && g_pGraphics)
    {
        // Created again by name, so the two objects do not share one instance. With no source mesh
        // or no renderer, Mesh_ stays null.
        Mesh_ = g_pGraphics->GetMeshInstance(source.GetMeshName());
    }
    // A paint target belongs to one component, which gives it back in its destructor. Sharing the
    // source's would release it twice and let painting one object show on the other.
    if (Paintable_)
    {
        // "NONE" has no image to paint on.
        if (TextureName_ != "NONE" && g_pGraphics && !CSkipPaintTargets::Active())
        {
            Texture_ = g_pGraphics->LoadPaintTarget(TextureName_);
            if (!Texture_ && g_pApplication && g_pApplication->GetState() != 0)
            {
                LogError("Texture " + TextureName_ + " cannot be loaded");
            }
        }
    }
    else
    {
        Texture_ = source.Texture_;
    }
    CopyAnimations(source.Animations_);
    CopyCallbackLists(source.Callbacks_);
}

CMeshComponent::~CMeshComponent()
{
    ReleaseOwnPaintTarget();
}

// Acts only while Paintable_ is set, since otherwise Texture_ is a shared texture that is not this
// component's to give back. It does not reset Texture_ itself; callers that live on assign it
// right afterwards.
void CMeshComponent::ReleaseOwnPaintTarget()
{
    if (Paintable_ && Texture_ && g_pGraphics)
    {
        g_pGraphics->ReleasePaintTarget(Texture_);
    }
}

// Paintable_ and TextureName_ stay as they are, which is how a later copy still knows to make a
// target and from which image.
void CMeshComponent::DropPaintTarget()
{
    if (Paintable_)
    {
        ReleaseOwnPaintTarget();
        Texture_ = nullptr;
    }
}

// The mesh is moved out, so the description's pointer is null afterwards, while its other fields
// are copied. Texture_ is untouched; SetTexture has to be called to load the named one.
void CMeshComponent::InitFromDescription(MeshDescription& description, const NMath::Vector3& centre)
{
    Mesh_ = std::move(description.Mesh);
    MaterialName_ = description.Material;
    TextureName_ = description.Texture;
    Paintable_ = description.Paintable;
    PostProcess_ = description.PostProcess;
    Visible_ = description.Visible;
    Radius_ = description.Radius;
    Color_ = description.Color;
    PaintScaleX_ = description.PaintScaleX;
    PaintScaleY_ = description.PaintScaleY;
    Center_ = centre;
    Transparent_ = description.Transparent;
    HotSpots_ = description.HotSpots;
}

std::string CMeshComponent::GetMeshName() const
{
    return Mesh_ ? Mesh_->GetName() : std::string();
}

void CMeshComponent::SetTexture(const std::string& name)
{
    // Stored before the early return, so GetTextureName reports the new name even for "NONE" or
    // without a renderer.
    TextureName_ = name;
    if (name == "NONE" || !g_pGraphics)
    {
        return;
    }
    if (Paintable_)
    {
        ReleaseOwnPaintTarget();
        Texture_ = g_pGraphics->LoadPaintTarget(name);
    }
    else
    {
        Texture_ = g_pGraphics->GetTexture(name, false);
    }
}

void CMeshComponent::SetPaintable(bool paintable)
{
    // Setting the same value again must not replace the target, or what has been painted on it
    // would be lost.
    if (paintable == Paintable_)
    {
        return;
    }
    if (Paintable_)
    {
        ReleaseOwnPaintTarget();
        Texture_ = g_pGraphics ? g_pGraphics->GetTexture(TextureName_, false) : nullptr;
    }
    else
    {
        Texture_ = g_pGraphics && TextureName_ != "NONE"
                       ? g_pGraphics->LoadPaintTarget(TextureName_)
                       : nullptr;
    }
    // Assigned last because ReleaseOwnPaintTarget tests the old value; clearing it earlier would
    // keep the target from being given back.
    Paintable_ = paintable;
}

void CMeshComponent::SetTextureAnimation(const std::string& name)
{
    const auto found = Animations_.find(name);
    if (found == Animations_.end())
    {
        LogError("Animation " + name + " Not found for sprite");
        return;
    }
    // Asking again for the running animation leaves its position alone, so repeated calls do not
    // hold it at the first frame.
    if (CurrentAnimation_ && CurrentAnimation_->GetName() == name)
    {
        return;
    }
    CurrentAnimation_ = found->second.get();
    CurrentAnimation_->Rewind();
}

// Merges into the existing map; an entry of the same name is replaced and the old animation
// destroyed. CurrentAnimation_ may point at such an entry, so it is set again afterwards, to the
// first name in map order: with "blink" and "idle" that is "blink", whichever one the source was
// playing.
void CMeshComponent::CopyAnimations(
    const std::map<std::string, std::unique_ptr<TextureAnimation>>& source)
{
    for (const auto& [name, animation] : source)
    {
        if (animation)
        {
            Animations_[name] = std::make_unique<TextureAnimation>(*animation);
        }
    }
    if (!source.empty() && !Animations_.empty())
    {
        CurrentAnimation_ = Animations_.begin()->second.get();
    }
}

// The owner is not copied, since it would be the source's object; InstallAnimationCallbacks sets
// it for the new one. Records are appended to lists already present, in their order.
void CMeshComponent::CopyCallbackLists(const CallbackLists& source)
{
    for (const auto& [setName, list] : source)
    {
        for (const auto& record : list)
        {
            auto copy = std::make_unique<NGraphics::AnimationCallbackData>();
            copy->time = record->time;
            copy->type = record->type;
            // Records of type 2 are copied without their text.
            if (record->type != 2)
            {
                copy->text = record->text;
            }
            Callbacks_[setName].push_back(std::move(copy));
        }
    }
}

void CMeshComponent::AddCallback(const std::string& setName,
                                 std::unique_ptr<NGraphics::AnimationCallbackData> callback)
{
    if (callback)
    {
        Callbacks_[setName].push_back(std::move(callback));
    }
}

void CMeshComponent::InstallAnimationCallbacks(CGameObject& object)
{
    if (!Mesh_)
    {
        return;
    }
    // Callbacks_ keeps ownership of the records and the mesh is handed plain pointers, grouped by
    // set name. The owner is written before the mesh gets them.
    std::map<std::string, std::vector<NGraphics::AnimationCallbackData*>> keys;
    for (auto& [setName, list] : Callbacks_)
    {
        for (auto& record : list)
        {
            record->owner = &object;
            keys[setName].push_back(record.get());
        }
    }
    Mesh_->AddCallbackKeys(keys);
}

void CMeshComponent::AdvanceTextureAnimation(float delta, std::uint64_t frame)
{
    // A mesh drawn twice in frame 7 advances on the first call only, so its speed does not depend
    // on the number of draws. The initial LastAdvancedFrame is the largest 64-bit value, so frame
    // 0 counts as new.
    if (CurrentAnimation_ && CurrentAnimation_->LastAdvancedFrame != frame)
    {
        CurrentAnimation_->LastAdvancedFrame = frame;
        CurrentAnimation_->Advance(delta);
    }
}
} // namespace NObject
