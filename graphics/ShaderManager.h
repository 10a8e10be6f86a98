#pragma once
// The shader manager: the compiled effects of "Assets/Shaders\\", and the render jobs of
// the retained 3D scene. A mesh object becomes one job per mesh container once, in the
// first 3D pass after its registration; the jobs are routed by the effect file of their
// material subset into thirteen queues that the scene passes draw in a fixed order
// (ScenePasses.cpp) and stay there, frame after frame, until their object dies.
//
// Jobs point at game objects, so every queue drops the jobs of dead objects before it
// draws, and the end-of-frame purge drops them from every queue before it frees the
// objects (RemoveDeadJobsEverywhere).
//
// Effect parameters are looked up by name once, when the effect is compiled; the draws set
// them through those handles.

#include "core/NMathTypes.h"
#include "platform/MeshHierarchy.h"
#include "platform/graphics/Effect.h"

#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace NObject
{
class CGameObject;
class CMeshComponent;
class TransformComponent;
} // namespace NObject

namespace NGraphics
{
class CGraphics;
class CMaterial;
struct MaterialSubset;

struct RenderJob
{
    NPlatform::SFrame* Frame = nullptr;
    NPlatform::SMeshContainer* Container = nullptr;
    NObject::CGameObject* Object = nullptr;
    // Running number of the container within its object; selects the material subset.
    std::int32_t ContainerIndex = 0;
    bool Transparent = false;
    // The material the job last drew with and the cache generation it was found in, so that
    // a draw looks the material up by name only after the cache changed.
    mutable const CMaterial* CachedMaterial = nullptr;
    mutable std::uint64_t CachedGeneration = 0;
};

// One unit mesh of the shapes' debug drawing, for this frame.
struct DebugMeshRecord
{
    std::uint32_t Kind = 0; // 0 sphere, 1 box
    NMath::Matrix World;
    std::uint32_t Color = 0;
    std::uint32_t Flag = 0;
};

enum RenderQueue : int
{
    kQueueCelPostProcess = 0,
    kQueueColorCel = 1,
    kQueueColorPhong = 2,
    kQueueFace = 3,
    kQueueColorFace = 4,
    kQueuePlayer = 5,
    kQueueBlob = 6,
    kQueueSkybox = 7,
    kQueueTransparent = 8,
    kQueueDebug = 9,
    kQueueUnused = 10,
    kQueueCel = 11,
    kQueueNoLight = 12,
    kQueueCount = 13,
};

using JobQueue = std::deque<RenderJob>;

// The handles of every parameter the scene passes set, looked up when the effect compiles
// (kNoParameter where the effect has none: setting it does nothing).
struct EffectParameters
{
    NPlatform::ParameterHandle WorldViewProjection = NPlatform::kNoParameter;
    NPlatform::ParameterHandle World = NPlatform::kNoParameter;
    NPlatform::ParameterHandle View = NPlatform::kNoParameter;
    NPlatform::ParameterHandle Eye = NPlatform::kNoParameter;
    NPlatform::ParameterHandle DiffuseColor = NPlatform::kNoParameter;
    NPlatform::ParameterHandle DiffuseTex = NPlatform::kNoParameter;
    NPlatform::ParameterHandle BumpTex = NPlatform::kNoParameter;
    NPlatform::ParameterHandle Lights = NPlatform::kNoParameter;
    NPlatform::ParameterHandle ShadowMapTex = NPlatform::kNoParameter;
    NPlatform::ParameterHandle CubeTexture = NPlatform::kNoParameter;
    NPlatform::ParameterHandle FaceTex = NPlatform::kNoParameter;
    NPlatform::ParameterHandle ViewProjMatrix = NPlatform::kNoParameter;
    NPlatform::ParameterHandle Time = NPlatform::kNoParameter;
    NPlatform::ParameterHandle RandSeed = NPlatform::kNoParameter;
    NPlatform::ParameterHandle Radius = NPlatform::kNoParameter;
    NPlatform::ParameterHandle NoLightColor = NPlatform::kNoParameter;
    NPlatform::ParameterHandle NoLightTexture = NPlatform::kNoParameter;
    NPlatform::ParameterHandle ObjId = NPlatform::kNoParameter;
    NPlatform::ParameterHandle Projection = NPlatform::kNoParameter;
    NPlatform::ParameterHandle InputTex = NPlatform::kNoParameter;
    NPlatform::ParameterHandle NormalDepthTex = NPlatform::kNoParameter;
    NPlatform::ParameterHandle TexelSize = NPlatform::kNoParameter;

    void LookUp(const NPlatform::CEffect& effect);
};

class CShaderManager
{
public:
    explicit CShaderManager(CGraphics& graphics);
    ~CShaderManager();
    CShaderManager(const CShaderManager&) = delete;
    CShaderManager& operator=(const CShaderManager&) = delete;

    // Compiles every "*.fx" of "Assets/Shaders\\" (failures logged, left out), then takes
    // the debug meshes and empties the new jobs.
    void LoadAllShaders();
    // Compiles one file; null with the compiler's text (or the file name) logged.
    std::unique_ptr<NPlatform::CEffect> LoadEffect(const std::string& name);
    // The compiled effect of a file, compiled on first use (and tried again while it fails).
    NPlatform::CEffect* GetEffect(const std::string& name);

    void SortJobsByShader();
    // Queue 8, farthest first along the camera's look (equals keep their order).
    void SortTransparentJobs();
    // The six planes of the view x projection matrix.
    void ComputeFrustum(const NMath::Matrix& viewProjection);
    const std::array<NMath::Plane, 6>& GetFrustum() const { return Frustum_; }
    // True when the object is not to be drawn (invisible, or its bounding sphere outside a
    // frustum plane); each culled job counts in the renderer's culled count.
    bool CullJob(const NObject::CMeshComponent& mesh, const NObject::TransformComponent& transform);
    const MaterialSubset* GetJobSubset(const RenderJob& job) const;
    // Drops the jobs of dead objects, keeping the order of the rest.
    static void RemoveDeadJobs(JobQueue& queue);
    // The purge's step: the dead objects' jobs leave the new jobs and all thirteen queues.
    void RemoveDeadJobsEverywhere();
    void AddDebugMeshes();
    void ReleaseEffects();
    void OnLostDevice();
    void OnResetDevice();
    // After a reset: each queued mesh object takes its texture again by name.
    void RestoreQueuedTextures();
    // Forgets every job and debug record (shutdown, before the objects go).
    void ClearJobs();

    // The scene passes (ScenePasses.cpp).
    void RenderScene();
    void DrawSkybox();
    // The jobs of a queue with the queue's own effect.
    void DrawQueue(RenderQueue queue);
    // The jobs of a queue with the normal-depth effect (the edge detection's input).
    void DrawNormalDepth(RenderQueue queue);
    void DrawEdgeDetection(const NPlatform::TexturePtr& input,
                           const NPlatform::TexturePtr& normalDepth);
    void DrawDebugMeshes();
    // Every pass of the effect over subset 0 of the mesh.
    void DrawMesh(NPlatform::CEffect* effect, const NPlatform::CMesh* mesh);

    JobQueue& NewJobs() { return NewJobs_; }
    JobQueue& Queue(int index) { return Queues_[std::size_t(index)]; }
    const JobQueue& Queue(int index) const { return Queues_[std::size_t(index)]; }
    std::vector<DebugMeshRecord>& DebugRecords() { return DebugRecords_; }
    const std::vector<std::shared_ptr<NPlatform::CMesh>>& DebugMeshes() const
    {
        return DebugMeshes_;
    }
    std::size_t GetEffectCount() const { return Effects_.size(); }
    float BlobTime() const { return BlobTime_; }
    float BlobRadius() const { return BlobRadius_; }

    // Draws whose meshes reached the device in the last scene (tests, benchmarks).
    std::uint64_t DrawnJobs = 0;
    // Tests: when set, each job drawn is appended in draw order.
    struct DrawRecord
    {
        int Queue = 0;
        bool NormalDepth = false;
        const NObject::CGameObject* Object = nullptr;
        std::int32_t ContainerIndex = 0;
        bool DepthWrites = true; // the renderer's Z write state for the draw
    };
    std::vector<DrawRecord>* DrawLog = nullptr;

private:
    struct EffectEntry
    {
        std::unique_ptr<NPlatform::CEffect> Effect;
        EffectParameters Parameters;
    };
    // What one queue draw sets for every job besides the common values.
    enum class DrawKind
    {
        Cel,
        ColorCel,
        ColorPhong,
        Face,
        ColorFace,
        Player,
        Blob,
        NoLight,
        NormalDepth,
        Debug,
        Sky, // drawn on its own (DrawSkybox)
    };
    // Per queue, the effect file its jobs are routed by and drawn with (null: none), and
    // what the draw sets. Cel jobs go to one of the three Cel queues by their object.
    struct QueueEffect
    {
        const char* File;
        DrawKind Kind;
    };
    static const std::array<QueueEffect, kQueueCount> kQueueEffects;

    // The entry of a file whose effect compiled (compiled on first use), else null.
    const EffectEntry* FindEffect(const std::string& name);
    void DrawJobs(RenderQueue queue, const char* file, DrawKind kind);
    // One job: prepared (culled, its subset and pose found), its technique chosen, the
    // effect's parameters set for the kind of draw, and drawn into its subset's target.
    void DrawJob(RenderQueue queue, const RenderJob& job, NPlatform::CEffect& effect,
                 const EffectParameters& p, DrawKind kind, int& objectNumber);
    // What a job's draw works with once it is known to be drawn.
    struct SJobDraw
    {
        NObject::CMeshComponent* Mesh = nullptr;
        const MaterialSubset* Subset = nullptr; // none for the debug draw
        const NMath::Matrix* World = nullptr;   // the job frame's combined matrix
    };
    // Advances the texture animation, culls, finds the subset and poses the mesh; false
    // when the job is not drawn.
    bool PrepareJob(const RenderJob& job, DrawKind kind, SJobDraw& draw);
    void SelectTechnique(NPlatform::CEffect& effect, DrawKind kind, const MaterialSubset* subset);
    void SetJobParameters(NPlatform::CEffect& effect, const EffectParameters& p, DrawKind kind,
                          const SJobDraw& draw, int& objectNumber);
    // The current frame of the mesh's texture animation as the face texture.
    void SetFaceTexture(NPlatform::CEffect& effect, const EffectParameters& p,
                        const NObject::CMeshComponent& mesh);
    void DrawIntoJobTarget(RenderQueue queue, const RenderJob& job, NPlatform::CEffect& effect,
                           DrawKind kind, const SJobDraw& draw);

    CGraphics& Graphics_;
    std::map<std::string, EffectEntry> Effects_;
    JobQueue NewJobs_;
    std::vector<std::shared_ptr<NPlatform::CMesh>> DebugMeshes_;
    std::vector<DebugMeshRecord> DebugRecords_;
    std::array<JobQueue, kQueueCount> Queues_;
    std::array<NMath::Plane, 6> Frustum_{};
    // The camera, read once per scene.
    NMath::Matrix View_, ViewProjection_;
    NMath::Vector3 Eye_;
    // SortTransparentJobs' scratch.
    std::vector<std::pair<float, std::size_t>> DepthOrder_;
    JobQueue SortedJobs_;
    float BlobTime_ = 0.0f;
    float BlobRadius_ = 5.0f;
    float BlobDirection_ = 1.0f;
};
} // namespace NGraphics
