#pragma once
// Animated meshes: CAnimatedMesh is a mesh file loaded once (frame tree, containers, skins,
// animation controller), cached by name; CAnimatedMeshInstance is one object's view of it
// with its own controller clone, clock and track state. The hierarchy is shared: an
// instance writes its pose into the frames right before it is drawn (Update). The clock
// advances at most once per frame whatever the number of containers or passes that draw
// the instance, and the pose is written again only when another instance (or another
// parent matrix, or another frame) wrote the shared frames since.

#include "core/NMathTypes.h"
#include "graphics/AnimationCallback.h"
#include "platform/MeshFile.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace NGraphics
{
class CAnimatedMeshInstance;

// Who last wrote a pose into a mesh's shared frames and skinned copies: which instance
// (0 for none), in which frame and under which parent matrix.
struct SPoseStamp
{
    std::uint64_t Instance = 0;
    std::uint64_t Frame = 0;
    NMath::Matrix Parent;
};

class CAnimatedMesh
{
public:
    CAnimatedMesh() = default;
    ~CAnimatedMesh();
    CAnimatedMesh(const CAnimatedMesh&) = delete;
    CAnimatedMesh& operator=(const CAnimatedMesh&) = delete;

    // "Assets/Meshes\\" + name. Logs "Could not load mesh from " + name on failure.
    bool Load(const std::string& name);
    bool LoadFromPath(const std::string& gamePath, const std::string& name);
    // A new instance (null, logged, when the controller cannot be cloned).
    std::unique_ptr<CAnimatedMeshInstance> CreateInstance() const;
    void Destroy();

    NPlatform::SFrame* GetRoot() const { return m_File.root.get(); }
    const NPlatform::MeshFileHierarchy& GetFile() const { return m_File; }
    const NPlatform::CAnimationController* GetController() const { return m_Controller.get(); }
    const std::string& GetName() const { return m_Name; }

private:
    NPlatform::MeshFileHierarchy m_File;
    std::unique_ptr<NPlatform::CAnimationController> m_Controller;
    std::string m_Name;
    // Written by the instances' draws (the frames it describes are shared the same way).
    mutable SPoseStamp m_LastPose;
};

class CAnimatedMeshInstance
{
public:
    CAnimatedMeshInstance();
    CAnimatedMeshInstance(const CAnimatedMeshInstance&) = delete;
    CAnimatedMeshInstance& operator=(const CAnimatedMeshInstance&) = delete;

    // lastPose: the stamp of the mesh whose frames root is (null: pose at every Update).
    void Setup(NPlatform::SFrame* root, std::unique_ptr<NPlatform::CAnimationController> controller,
               const std::string& name, SPoseStamp* lastPose = nullptr);
    // Advances the clock by speed x g_FrameDelta when frame differs from the last advanced
    // frame (callbacks to g_pAnimationCallback), writes the pose, recomputes the combined
    // matrices under parent and skins the first skinned container. Nothing is written again
    // when this instance was the last to pose the frames, in this frame, under this parent.
    void Update(const NMath::Matrix& parent, std::uint64_t frame);
    void PlayAnimation(const std::string& setName);
    // The 0.25-second cross-fade onto the other track.
    void SetAnimation(int index);
    // Keys the current track off at the instance's time (the "stop" callback).
    void StopAnimation();
    std::string GetAnimationName(int index) const;
    const std::string& GetName() const { return m_Name; }
    // Copies each named set with the callbacks as keys (time x period x ticks per second)
    // and plays the copies in place of the originals.
    void AddCallbackKeys(const std::map<std::string, std::vector<AnimationCallbackData*>>& keys);

    NPlatform::SFrame* GetRoot() const { return m_Root; }
    NPlatform::SMeshContainer* GetFirstContainer() const { return m_FirstContainer; }
    // The container Update skins (null when none has a skin).
    NPlatform::SMeshContainer* GetSkinnedContainer() const { return m_SkinnedContainer; }
    const NPlatform::CAnimationController* GetController() const { return m_Controller.get(); }
    double GetTime() const { return m_Time; }
    int GetCurrentSet() const { return m_CurrentSet; }
    int GetCurrentTrack() const { return m_CurrentTrack; }
    int GetSetCount() const { return m_SetCount; }
    void SetSpeed(float speed) { m_Speed = speed; }

private:
    void Walk(NPlatform::SFrame* frame);
    void RebuildSetNames();

    NPlatform::SFrame* m_Root = nullptr;
    std::string m_Name;
    const std::uint64_t m_Id;
    SPoseStamp* m_LastPose = nullptr;
    // The tracks changed since the last pose (a new animation, a stop, new callback keys).
    bool m_PoseChanged = true;
    NPlatform::SMeshContainer* m_FirstContainer = nullptr;
    NPlatform::SMeshContainer* m_SkinnedContainer = nullptr;
    NPlatform::SFrame* m_SkinnedContainerFrame = nullptr;
    std::vector<NMath::Matrix> m_BoneMatrices;
    std::uint32_t m_BoneCount = 0;
    std::unique_ptr<NPlatform::CAnimationController> m_Controller;
    double m_Time = 0.0;
    float m_Speed = 1.0f;
    int m_CurrentSet = -1;
    int m_SetCount = 0;
    int m_CurrentTrack = 0;
    std::map<std::string, int> m_SetNames;
    std::uint64_t m_LastFrame = ~std::uint64_t(0);
    bool m_WalkFailed = false;
};

// Combined matrices under parent: each frame's local x its parent's combined.
void UpdateCombinedMatrices(NPlatform::SFrame* frame, const NMath::Matrix& parent);
} // namespace NGraphics
