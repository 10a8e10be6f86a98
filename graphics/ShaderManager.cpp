// The shader manager: effects by file name, the routing of new render jobs into the
// per-effect queues, the view frustum and culling, and the upkeep of the queues.

#include "graphics/ShaderManager.h"

#include "core/NMath.h"
#include "core/ReportHelpers.h"
#include "graphics/Graphics.h"
#include "graphics/Material.h"
#include "graphics/MeshComponent.h"
#include "object/GameObject.h"
#include "object/TransformComponent.h"
#include "platform/FileIOHelpers.h"

#include <algorithm>

namespace NGraphics
{
namespace
{
// File names are appended directly to this folder in LoadEffect, so the trailing separator has to
// stay.
const char* const kShaderFolder = "Assets/Shaders\\";
} // namespace

// The strings must match the parameter names in the .fx files exactly, case included ("time" is
// not "Time"). The handles belong to the effect passed in, so this has to run again whenever an
// entry gets a newly compiled effect.
void EffectParameters::LookUp(const NPlatform::CEffect& effect)
{
    auto find = [&effect](const char* name) { return effect.GetParameterByName(name); };
    WorldViewProjection = find("WorldViewProjection");
    World = find("World");
    View = find("View");
    Eye = find("Eye");
    DiffuseColor = find("DiffuseColor");
    DiffuseTex = find("DiffuseTex");
    BumpTex = find("BumpTex");
    Lights = find("Lights");
    ShadowMapTex = find("ShadowMapTex");
    CubeTexture = find("CubeTexture");
    FaceTex = find("FaceTex");
    ViewProjMatrix = find("ViewProjMatrix");
    Time = find("time");
    RandSeed = find("randSeed");
    Radius = find("fRadius");
    NoLightColor = find("m_color");
    NoLightTexture = find("m_texture");
    ObjId = find("objID");
    Projection = find("Projection");
    InputTex = find("InputTex");
    NormalDepthTex = find("NormalDepthTex");
    TexelSize = find("TexelSize");
}

CShaderManager::CShaderManager(CGraphics& graphics) : Graphics_(graphics) {}

CShaderManager::~CShaderManager() = default;

void CShaderManager::LoadAllShaders()
{
    std::vector<std::string> names;
    // A failed listing is not fatal: FindEffect still compiles an effect the first time it is
    // asked for.
    if (!FileIOHelpers::GetFilesInDirectory(kShaderFolder, "*.fx", names))
    {
        ConsolePrint("ShaderManager: Failed to get files in the directory");
    }
    for (const std::string& name : names)
    {
        std::unique_ptr<NPlatform::CEffect> effect = LoadEffect(name);
        if (effect)
        {
            EffectEntry& entry = Effects_[name];
            // The lookup has to come before the move below, which leaves the local pointer null.
            entry.Parameters.LookUp(*effect);
            entry.Effect = std::move(effect);
        }
    }
    AddDebugMeshes();
    NewJobs_.clear();
}

std::unique_ptr<NPlatform::CEffect> CShaderManager::LoadEffect(const std::string& name)
{
    // Without a device nothing can be compiled; this case returns null without a log entry.
    if (!Graphics_.GetDevice().IsCreated())
    {
        return nullptr;
    }
    std::string errors;
    std::unique_ptr<NPlatform::CEffect> effect = NPlatform::CEffect::CreateFromFile(
        Graphics_.GetDevice(), std::string(kShaderFolder) + name, errors);
    if (!effect)
    {
        LogError(errors.empty() ? name : errors);
    }
    return effect;
}

// Indexing the map inserts an entry even when the compile fails, so GetEffectCount includes names
// that were only asked for. Map nodes don't move, so the returned pointer survives later
// insertions; the effect inside it lasts only until ReleaseEffects.
const CShaderManager::EffectEntry* CShaderManager::FindEffect(const std::string& name)
{
    EffectEntry& entry = Effects_[name];
    if (!entry.Effect)
    {
        entry.Effect = LoadEffect(name);
        if (entry.Effect)
        {
            entry.Parameters.LookUp(*entry.Effect);
        }
    }
    return entry.Effect ? &entry : nullptr;
}

NPlatform::CEffect* CShaderManager::GetEffect(const std::string& name)
{
    const EffectEntry* entry = FindEffect(name);
    return entry ? entry->Effect.get() : nullptr;
}

// The position in the table is the RenderQueue value, so rows must keep the order of the enum.
// CelShader.fx stands in three rows; a search by file finds row 0 first, and SortJobsByShader then
// picks the actual queue.
const std::array<CShaderManager::QueueEffect, kQueueCount> CShaderManager::kQueueEffects = {{
    {"CelShader.fx", DrawKind::Cel},             // kQueueCelPostProcess
    {"ColorCelShader.fx", DrawKind::ColorCel},   // kQueueColorCel
    {"ColorPhong.fx", DrawKind::ColorPhong},     // kQueueColorPhong
    {"FaceShader.fx", DrawKind::Face},           // kQueueFace
    {"ColorFaceShader.fx", DrawKind::ColorFace}, // kQueueColorFace
    {"Player.fx", DrawKind::Player},             // kQueuePlayer
    {"BlobShader.fx", DrawKind::Blob},           // kQueueBlob
    {"Skybox.fx", DrawKind::Sky},                // kQueueSkybox
    {"CelShader.fx", DrawKind::Cel},             // kQueueTransparent
    {"DebugDraw.fx", DrawKind::Debug},           // kQueueDebug
    {nullptr, DrawKind::Cel},                    // kQueueUnused
    {"CelShader.fx", DrawKind::Cel},             // kQueueCel
    {"NoLight.fx", DrawKind::NoLight},           // kQueueNoLight
}};

// Each new job gets one chance: the list is emptied at the end, so a job without a mesh, a subset
// or a listed effect file is dropped for good. A subset using NoLight.fx, for example, matches row
// 12 and its job goes to kQueueNoLight.
void CShaderManager::SortJobsByShader()
{
    for (const RenderJob& job : NewJobs_)
    {
        const NObject::CMeshComponent* mesh =
            job.Object ? NObject::CMeshComponent::Of(*job.Object) : nullptr;
        if (!mesh)
        {
            continue;
        }
        const MaterialSubset* subset = GetJobSubset(job);
        if (!subset)
        {
            continue; // a material without subsets is reported by the material
        }
        const auto routed = std::find_if(kQueueEffects.begin(), kQueueEffects.end(),
                                         [&subset](const QueueEffect& q)
                                         { return q.File && subset->ShaderFile == q.File; });
        if (routed == kQueueEffects.end())
        {
            continue;
        }
        RenderQueue queue = RenderQueue(routed - kQueueEffects.begin());
        if (routed->Kind == DrawKind::Cel)
        {
            // Transparency wins over post-processing, and it counts only for Cel jobs; a
            // transparent job of another effect stays in that effect's queue.
            queue = job.Transparent          ? kQueueTransparent
                    : mesh->GetPostProcess() ? kQueueCelPostProcess
                                             : kQueueCel;
        }
        // The copy takes along the material that GetJobSubset has just cached in the job.
        Queues_[std::size_t(queue)].push_back(job);
    }
    NewJobs_.clear();
}

// Depth is the distance along the look, not the straight distance to the eye. With the eye at the
// origin looking along +z, objects at z 5 and z 20 get depths 5 and 20, and the one at 20 is drawn
// first. A job without a transform gets depth 0.
void CShaderManager::SortTransparentJobs()
{
    JobQueue& queue = Queues_[kQueueTransparent];
    // One depth per job along the look, then a stable sort of the depths.
    const CCamera& camera = Graphics_.GetCamera();
    const NMath::Vector3 eye = camera.GetPosition();
    DepthOrder_.clear();
    for (std::size_t i = 0; i < queue.size(); ++i)
    {
        const NObject::CGameObject* object = queue[i].Object;
        const NObject::TransformComponent* transform =
            object ? object->Get<NObject::TransformComponent>() : nullptr;
        DepthOrder_.emplace_back(
            transform ? NMath::Dot(camera.Look, transform->GetPosition() - eye) : 0.0f, i);
    }
    // Containers of one object share a depth, so the stable sort keeps them in their queued order.
    std::stable_sort(DepthOrder_.begin(), DepthOrder_.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    SortedJobs_.clear();
    for (const auto& [depth, index] : DepthOrder_)
    {
        SortedJobs_.push_back(queue[index]);
    }
    // Swapping hands the old queue's storage to the scratch member for the next sort.
    queue.swap(SortedJobs_);
}

// Points are row vectors, so each clip coordinate is the dot product of the point with a matrix
// column. The test x >= -w thus becomes dot(p, c4 + c1) >= 0, which is the left plane. All normals
// point inwards, and normalizing makes the plane values true distances that CullJob can compare
// with a radius.
void CShaderManager::ComputeFrustum(const NMath::Matrix& m)
{
    auto column = [&m](int j)
    { return NMath::Vector4(m.m[0][j], m.m[1][j], m.m[2][j], m.m[3][j]); };
    const NMath::Vector4 c1 = column(0), c2 = column(1), c3 = column(2), c4 = column(3);
    auto plane = [](const NMath::Vector4& v)
    { return NMath::Normalize(NMath::Plane(v.x, v.y, v.z, v.w)); };
    Frustum_[0] = plane(c4 + c1); // left
    Frustum_[1] = plane(c4 - c1); // right
    Frustum_[2] = plane(c4 + c2); // bottom
    Frustum_[3] = plane(c4 - c2); // top
    // Clip depth runs from 0 to w, so the near plane is the third column alone.
    Frustum_[4] = plane(c3);      // near
    Frustum_[5] = plane(c4 - c3); // far
}

bool CShaderManager::CullJob(const NObject::CMeshComponent& mesh,
                             const NObject::TransformComponent& transform)
{
    bool culled = !mesh.IsVisible();
    const NMath::Vector3 p = transform.GetPosition();
    const float r = mesh.GetRadius();
    for (std::size_t i = 0; i < Frustum_.size() && !culled; ++i)
    {
        const NMath::Plane& plane = Frustum_[i];
        culled = plane.a * p.x + plane.b * p.y + plane.c * p.z + plane.d < -r;
    }
    if (culled)
    {
        Graphics_.CountCulledJob();
    }
    return culled;
}

const MaterialSubset* CShaderManager::GetJobSubset(const RenderJob& job) const
{
    const NObject::CMeshComponent* mesh =
        job.Object ? NObject::CMeshComponent::Of(*job.Object) : nullptr;
    if (!mesh)
    {
        return nullptr;
    }
    // A changed generation means the cached pointer may no longer be valid. The null test covers a
    // job's first lookup and repeats the search while the material isn't found.
    if (job.CachedGeneration != Graphics_.GetMaterialGeneration() || !job.CachedMaterial)
    {
        job.CachedMaterial = Graphics_.GetMaterial(mesh->GetMaterialName());
        job.CachedGeneration = Graphics_.GetMaterialGeneration();
    }
    return job.CachedMaterial ? job.CachedMaterial->GetSubset(job.ContainerIndex) : nullptr;
}

// IsDead is read through the job's pointer, so this must run while the dead objects still exist in
// memory.
void CShaderManager::RemoveDeadJobs(JobQueue& queue)
{
    queue.erase(std::remove_if(queue.begin(), queue.end(),
                               [](const RenderJob& job)
                               { return !job.Object || job.Object->IsDead(); }),
                queue.end());
}

void CShaderManager::RemoveDeadJobsEverywhere()
{
    RemoveDeadJobs(NewJobs_);
    for (JobQueue& queue : Queues_)
    {
        RemoveDeadJobs(queue);
    }
}

// The order matches DebugMeshRecord::Kind: 0 is the sphere, 1 the box.
void CShaderManager::AddDebugMeshes()
{
    DebugMeshes_.clear();
    DebugMeshes_.push_back(Graphics_.GetStaticMesh("sphere"));
    DebugMeshes_.push_back(Graphics_.GetStaticMesh("box"));
}

// The entries stay in the map without an effect, so FindEffect recompiles each on its next use and
// renews its handles. The debug meshes come back only through AddDebugMeshes.
void CShaderManager::ReleaseEffects()
{
    for (auto& [name, entry] : Effects_)
    {
        entry.Effect.reset();
    }
    DebugMeshes_.clear();
}

void CShaderManager::OnLostDevice()
{
    for (auto& [name, entry] : Effects_)
    {
        // Entries whose compile failed or whose effect was released remain in the map with a null
        // effect.
        if (entry.Effect)
        {
            entry.Effect->OnLostDevice();
        }
    }
}

void CShaderManager::OnResetDevice()
{
    for (auto& [name, entry] : Effects_)
    {
        if (entry.Effect)
        {
            entry.Effect->OnResetDevice();
        }
    }
}

void CShaderManager::RestoreQueuedTextures()
{
    for (const JobQueue& queue : Queues_)
    {
        for (const RenderJob& job : queue)
        {
            if (job.Object && !job.Object->IsDead())
            {
                if (NObject::CMeshComponent* mesh = NObject::CMeshComponent::Of(*job.Object))
                {
                    // The name is held in a local copy while the mesh's texture is being replaced.
                    const std::string name = mesh->GetTextureName();
                    mesh->SetTexture(name);
                }
            }
        }
    }
}

// Jobs don't own their objects, so nothing is freed here; the effects and debug meshes stay
// loaded.
void CShaderManager::ClearJobs()
{
    NewJobs_.clear();
    for (JobQueue& queue : Queues_)
    {
        queue.clear();
    }
    DebugRecords_.clear();
}
} // namespace NGraphics
