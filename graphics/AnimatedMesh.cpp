// Loading animated meshes, their instances, the cross-fade and the per-draw update.

#include "graphics/AnimatedMesh.h"

#include "core/Globals.h"
#include "core/NMath.h"
#include "core/ReportHelpers.h"

namespace NGraphics
{
CAnimatedMesh::~CAnimatedMesh()
{
    Destroy();
}

bool CAnimatedMesh::Load(const std::string& name)
{
    return LoadFromPath("Assets/Meshes\\" + name, name);
}

bool CAnimatedMesh::LoadFromPath(const std::string& gamePath, const std::string& name)
{
    // Frees the old frame tree before loading, so no instance made from it may still be in use.
    // After a failed load the mesh stays empty but keeps the new name.
    Destroy();
    m_Name = name;
    std::string error;
    if (!NPlatform::LoadMeshHierarchyFile(gamePath, m_File, error))
    {
        if (error == "unsupported")
        {
            LogError("Encountered an unsupported type of mesh while loading from .x file");
        }
        LogError("Could not load mesh from " + name + ": " + error);
        return false;
    }
    m_Controller = NPlatform::MakeAnimationController(m_File);
    return true;
}

// A mesh without a controller still gives an instance, one that has no animation; null comes back
// only when cloning fails.
std::unique_ptr<CAnimatedMeshInstance> CAnimatedMesh::CreateInstance() const
{
    std::unique_ptr<NPlatform::CAnimationController> clone;
    if (m_Controller)
    {
        clone = m_Controller->Clone(
            m_Controller->GetMaxNumAnimationOutputs(), m_Controller->GetMaxNumAnimationSets(),
            m_Controller->GetMaxNumTracks(), m_Controller->GetMaxNumEvents());
        if (!clone)
        {
            LogError("Could not create a new instance of the mesh from " + m_Name);
            return nullptr;
        }
    }
    auto instance = std::make_unique<CAnimatedMeshInstance>();
    // The instance borrows the frame tree and the pose stamp as raw pointers, so this mesh must
    // outlive it.
    instance->Setup(m_File.root.get(), std::move(clone), m_Name, &m_LastPose);
    return instance;
}

void CAnimatedMesh::Destroy()
{
    m_Controller.reset();
    m_File = {};
    m_LastPose = {};
}

namespace
{
std::uint64_t NextInstanceId()
{
    static std::uint64_t last = 0;
    // Ids start at 1, which leaves 0 free to mean "no instance" in a pose stamp.
    return ++last;
}
} // namespace

// Never reused, so that a stamp left by a destroyed instance matches no other.
CAnimatedMeshInstance::CAnimatedMeshInstance() : m_Id(NextInstanceId()) {}

void CAnimatedMeshInstance::Setup(NPlatform::SFrame* root,
                                  std::unique_ptr<NPlatform::CAnimationController> controller,
                                  const std::string& name, SPoseStamp* lastPose)
{
    m_Name = name;
    m_Root = root;
    m_LastPose = lastPose;
    if (m_Root)
    {
        // Walk has to run first, since it finds the bone count that sizes the matrix array.
        Walk(m_Root);
        m_BoneMatrices.assign(m_BoneCount, NMath::Matrix::Zero());
    }
    m_Controller = std::move(controller);
    if (m_Controller)
    {
        RebuildSetNames();
        for (std::uint32_t t = 0; t < m_Controller->GetMaxNumTracks(); ++t)
        {
            // Every track starts disabled; SetAnimation enables the one it fades in.
            m_Controller->SetTrackEnable(t, false);
        }
    }
}

void CAnimatedMeshInstance::RebuildSetNames()
{
    m_SetCount = int(m_Controller->GetNumAnimationSets());
    m_SetNames.clear();
    for (int i = 0; i < m_SetCount; ++i)
    {
        // If two sets share a name, the later index wins.
        m_SetNames[GetAnimationName(i)] = i;
    }
}

// Goes depth first, siblings by the loop and children by recursion. m_WalkFailed ends the loops at
// every level, so containers after the failing one are not visited.
void CAnimatedMeshInstance::Walk(NPlatform::SFrame* frame)
{
    for (NPlatform::SFrame* f = frame; f != nullptr && !m_WalkFailed; f = f->sibling.get())
    {
        for (NPlatform::SMeshContainer* c = f->meshContainer.get(); c; c = c->next.get())
        {
            if (m_FirstContainer == nullptr)
            {
                m_FirstContainer = c;
            }
            if (!c->skinInfo)
            {
                continue;
            }
            if (m_SkinnedContainer == nullptr)
            {
                m_SkinnedContainer = c;
                m_SkinnedContainerFrame = f;
            }
            // One working copy per container, shared by every instance (they skin into it
            // right before drawing); making one per instance would leak the previous one.
            if (!c->skinnedMesh)
            {
                c->skinnedMesh = c->mesh->Clone(c->mesh->GetLayout());
                if (!c->skinnedMesh)
                {
                    LogError("Could not get the vertex declaration for the mesh frame");
                    m_WalkFailed = true;
                    return;
                }
            }
            // Keeps the largest count of all skinned containers, so the matrix array fits
            // whichever one Update skins.
            m_BoneCount = std::max(m_BoneCount, c->skinInfo->GetNumBones());
            for (std::uint32_t b = 0; b < c->skinInfo->GetNumBones(); ++b)
            {
                // The search starts at the root because a bone can sit anywhere in the tree, not
                // just below this container's frame.
                NPlatform::SFrame* bone = NPlatform::FindFrame(m_Root, c->skinInfo->GetBoneName(b));
                c->boneMatrixPointers[b] = bone ? &bone->combined : nullptr;
            }
        }
        Walk(f->firstChild.get());
    }
}

void UpdateCombinedMatrices(NPlatform::SFrame* frame, const NMath::Matrix& parent)
{
    for (NPlatform::SFrame* f = frame; f != nullptr; f = f->sibling.get())
    {
        // Row vectors put the local matrix on the left. The combined matrix must be ready before
        // the children are visited, as it is their parent matrix.
        f->combined = NMath::Multiply(f->transformation, parent);
        UpdateCombinedMatrices(f->firstChild.get(), f->combined);
    }
}

void CAnimatedMeshInstance::Update(const NMath::Matrix& parent, std::uint64_t frame)
{
    if (!m_PoseChanged && m_LastPose && m_LastPose->Instance == m_Id &&
        m_LastPose->Frame == frame && m_LastPose->Parent == parent)
    {
        // The frames and the skinned copy hold this very pose already (a later draw of the
        // frame would only sample the same clock again).
        return;
    }
    if (m_Controller)
    {
        double delta = 0.0;
        // With speed 1 and a frame delta of 0.016, the first Update of a frame advances 0.016 and
        // later ones 0. The initial m_LastFrame is the largest 64-bit value, so frame 0 also
        // counts as new.
        if (frame != m_LastFrame)
        {
            m_LastFrame = frame;
            delta = double(m_Speed) * double(g_FrameDelta);
        }
        // A zero step is still passed on, because another instance may have overwritten the shared
        // frames and this pose must be written back. Negative steps become 0, so time never runs
        // backwards, and m_Time takes the same step to stay level with the controller.
        m_Controller->AdvanceTime(delta > 0.0 ? delta : 0.0, g_pAnimationCallback);
        m_Time += delta > 0.0 ? delta : 0.0;
    }
    UpdateCombinedMatrices(m_Root, parent);
    NPlatform::SMeshContainer* c = m_SkinnedContainer;
    if (c && c->skinnedMesh)
    {
        // Skin into the container frame's own space: the draw applies that frame's
        // combined matrix as World, which would otherwise move the vertices twice.
        const NMath::Matrix toFrame = NMath::InverseOrIdentity(m_SkinnedContainerFrame->combined);
        for (std::uint32_t b = 0; b < c->skinInfo->GetNumBones(); ++b)
        {
            const NMath::Matrix& combined = c->boneMatrixPointers[b]
                                                ? *c->boneMatrixPointers[b]
                                                : m_SkinnedContainerFrame->combined;
            // For plain translations, a bone at 12 in a container frame at 10 gives 12 - 10 = 2
            // here, and the draw's World adds the 10 again. A bone without a frame uses the
            // container's own matrix, which cancels against toFrame and leaves just the bone
            // offset.
            m_BoneMatrices[b] =
                NMath::Multiply(NMath::Multiply(c->boneOffsets[b], combined), toFrame);
        }
        c->skinInfo->UpdateSkinnedMesh(m_BoneMatrices.data(), *c->mesh, *c->skinnedMesh);
    }
    if (m_LastPose)
    {
        *m_LastPose = {m_Id, frame, parent};
    }
    // Cleared only once the new pose is written, so a track change always gets past the early
    // return above.
    m_PoseChanged = false;
}

void CAnimatedMeshInstance::PlayAnimation(const std::string& setName)
{
    auto it = m_SetNames.find(setName);
    if (it == m_SetNames.end())
    {
        LogError("Animation " + setName + " not found for " + m_Name);
        return;
    }
    SetAnimation(it->second);
}

void CAnimatedMeshInstance::SetAnimation(int index)
{
    // Asking for the set that is already current does nothing, so repeated calls neither restart
    // it nor begin another fade.
    if (!m_Controller || index == m_CurrentSet || index < 0 || index >= m_SetCount)
    {
        return;
    }
    m_PoseChanged = true;
    const double t = m_Time;
    const std::uint32_t oldTrack = std::uint32_t(m_CurrentTrack);
    // The fade swaps between tracks 0 and 1: the first animation goes to track 1, the next to 0,
    // and so on.
    const std::uint32_t newTrack = oldTrack == 0 ? 1 : 0;
    m_CurrentSet = index;
    m_Controller->SetTrackAnimationSet(newTrack,
                                       m_Controller->GetAnimationSet(std::uint32_t(index)));
    // Drops events left from an earlier fade. If track 0 fades out from t = 1.0, its switch-off is
    // keyed at 1.25; a new animation put on it at 1.1 would be cut off then, before its own fade
    // ends at 1.35.
    m_Controller->UnkeyAllTrackEvents(oldTrack);
    m_Controller->UnkeyAllTrackEvents(newTrack);
    // The controller's clock is the instance's clock (both advance by the same steps).
    m_Controller->KeyTrackEnable(oldTrack, false, t + 0.25);
    m_Controller->KeyTrackSpeed(oldTrack, 0.0f, t, 0.25);
    m_Controller->KeyTrackWeight(oldTrack, 0.0f, t, 0.25);
    // The new track is enabled at once while the old one stays on for 0.25 s, so both play during
    // the fade.
    m_Controller->SetTrackEnable(newTrack, true);
    m_Controller->KeyTrackSpeed(newTrack, 1.0f, t, 0.25);
    m_Controller->KeyTrackWeight(newTrack, 1.0f, t, 0.25);
    m_CurrentTrack = int(newTrack);
}

void CAnimatedMeshInstance::StopAnimation()
{
    if (m_Controller)
    {
        m_PoseChanged = true;
        // Keyed at the current time, so it takes effect when the controller next advances; the
        // flag above makes the next Update do that.
        m_Controller->KeyTrackEnable(std::uint32_t(m_CurrentTrack), false, m_Time);
    }
}

std::string CAnimatedMeshInstance::GetAnimationName(int index) const
{
    if (!m_Controller || index < 0 || index >= int(m_Controller->GetNumAnimationSets()))
    {
        LogError("Animation with index " + std::to_string(index) + " does not exist");
        return "ERROR";
    }
    return m_Controller->GetAnimationSet(std::uint32_t(index))->GetName();
}

void CAnimatedMeshInstance::AddCallbackKeys(
    const std::map<std::string, std::vector<AnimationCallbackData*>>& keys)
{
    if (!m_Controller)
    {
        return;
    }
    for (const auto& [setName, callbacks] : keys)
    {
        // Looked up afresh for each name, because RebuildSetNames clears the map and renumbers the
        // sets.
        auto it = m_SetNames.find(setName);
        if (it == m_SetNames.end() || callbacks.empty())
        {
            continue;
        }
        m_PoseChanged = true;
        // The playing set's name, read before re-registering moves the sets about.
        const std::string current = m_CurrentSet >= 0 ? GetAnimationName(m_CurrentSet) : "";
        auto old = m_Controller->GetAnimationSet(std::uint32_t(it->second));
        std::vector<NPlatform::CallbackKey> list;
        for (AnimationCallbackData* c : callbacks)
        {
            // Converts the fraction to ticks: time 0.5 in a 2-second set at 4800 ticks per second
            // gives 4800. The key stores the record's pointer, so the record must live as long as
            // the set can play.
            list.push_back(
                {old->GetPeriod() * double(c->time) * old->GetSourceTicksPerSecond(), c});
        }
        auto replacement = old->WithCallbackKeys(std::move(list));
        // Tracks already holding the old set play the copy from now on.
        for (std::uint32_t t = 0; t < m_Controller->GetMaxNumTracks(); ++t)
        {
            NPlatform::TrackDesc d = m_Controller->GetTrackDesc(t);
            if (d.set == old)
            {
                m_Controller->SetTrackAnimationSet(t, replacement);
            }
        }
        m_Controller->UnregisterAnimationSet(old.get());
        m_Controller->RegisterAnimationSet(replacement);
        // Registering moves the set to the end: the indices change, names do not.
        RebuildSetNames();
        if (!current.empty())
        {
            // With sets A, B, C and A playing, replacing A leaves B, C, A, so the current index
            // goes from 0 to 2.
            m_CurrentSet = m_SetNames[current];
        }
    }
}
} // namespace NGraphics
