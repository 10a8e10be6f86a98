// The scene passes: the thirteen queues drawn in their fixed order, the optional
// edge-detection post-process, the debug shapes. Each queue is drawn with the effect file
// kQueueEffects gives it, and its draw kind says which parameters the effect is handed.

#include "graphics/ShaderManager.h"

#include "core/Color.h"
#include "core/GameSettings.h"
#include "core/Globals.h"
#include "core/NMath.h"
#include "core/ReportHelpers.h"
#include "graphics/AnimatedMesh.h"
#include "graphics/Graphics.h"
#include "graphics/Material.h"
#include "graphics/MeshComponent.h"
#include "object/GameObject.h"
#include "object/TransformComponent.h"

namespace NGraphics
{
namespace
{
using NPlatform::RenderState;

// The components go out in the order r, g, b, a, although the packed value has alpha first.
NMath::Vector4 ColorVector(std::uint32_t argb)
{
    const NMath::ColorF c = NMath::UnpackColor(argb);
    return {c.r, c.g, c.b, c.a};
}

// The mesh a job draws: the container's skinned copy when it has a skin.
const NPlatform::CMesh* JobMesh(const RenderJob& job)
{
    const NPlatform::SMeshContainer* c = job.Container;
    if (!c)
    {
        return nullptr;
    }
    // A skinned container without a skinned copy falls back to its plain mesh. Either can be null,
    // which DrawMesh reports instead of drawing.
    return c->skinInfo && c->skinnedMesh ? c->skinnedMesh.get() : c->mesh.get();
}
} // namespace

// Draws one frame. Camera values and the frustum are worked out first because culling and every
// parameter upload below read them from the members. The order of the queues decides the picture:
// the sky lies under everything, opaque queues fill the depth buffer, and transparent jobs are
// then tested against it.
void CShaderManager::RenderScene()
{
    NPlatform::CRenderDevice& device = Graphics_.GetDevice();
    DrawnJobs = 0;
    Eye_ = Graphics_.GetCamera().GetPosition();
    View_ = Graphics_.GetCamera().View;
    // View times projection, computed once; each draw multiplies its world matrix in front of it.
    ViewProjection_ = NMath::Multiply(View_, Graphics_.GetProjection());
    ComputeFrustum(ViewProjection_);
    SortJobsByShader();
    SortTransparentJobs();

    device.Clear(NPlatform::kClearTarget | NPlatform::kClearZBuffer, 0x00000000, 1.0f, 0);
    device.SetRenderState(RenderState::ZEnable, 1);
    device.SetRenderState(RenderState::ZWriteEnable, 1);

    if (g_Settings.bPostProcessing)
    {
        // With post-processing the first three mesh queues are drawn twice: here into a texture of
        // normals and depth, then in colour into another. DrawEdgeDetection combines both.
        const NPlatform::TexturePtr normalDepth =
            Graphics_.GetRenderTarget("NormalDepth", NPlatform::TextureFormat::A8R8G8B8);
        Graphics_.ClearRenderTarget(normalDepth);
        Graphics_.PushRenderTarget(normalDepth);
        DrawNormalDepth(kQueueCelPostProcess);
        DrawNormalDepth(kQueueFace);
        DrawNormalDepth(kQueueNoLight);
        Graphics_.PopRenderTarget();

        const NPlatform::TexturePtr output =
            Graphics_.GetRenderTarget("output", NPlatform::TextureFormat::A8R8G8B8);
        Graphics_.PushRenderTarget(output);
        // The targets share the back buffer's depth buffer: the picture starts from clear
        // depth, and what it leaves there hides the later queues behind these meshes.
        device.Clear(NPlatform::kClearTarget | NPlatform::kClearZBuffer, 0x00000000, 1.0f, 0);
        DrawSkybox();
        DrawQueue(kQueueCelPostProcess);
        DrawQueue(kQueueFace);
        DrawQueue(kQueueNoLight);
        Graphics_.PopRenderTarget();

        // Both targets have been popped by now, so the combined picture goes into whatever target
        // was current when the frame began.
        DrawEdgeDetection(output, normalDepth);
    }
    else
    {
        DrawSkybox();
        DrawQueue(kQueueCelPostProcess);
        DrawQueue(kQueueFace);
        DrawQueue(kQueueNoLight);
    }

    // The queues from here on test and write depth, whatever state the passes before them left.
    device.SetRenderState(RenderState::ZEnable, 1);
    device.SetRenderState(RenderState::ZWriteEnable, 1);
    DrawQueue(kQueueColorPhong);
    DrawQueue(kQueueColorFace);
    DrawQueue(kQueueColorCel);
    DrawQueue(kQueuePlayer);
    DrawQueue(kQueueBlob);
    DrawQueue(kQueueCel);

    // Transparent jobs are still hidden by nearer opaque meshes, but leave no depth of their own;
    // otherwise one transparent surface could cut out another drawn after it instead of blending
    // with it.
    device.SetRenderState(RenderState::ZWriteEnable, 0);
    DrawQueue(kQueueTransparent);
    device.SetRenderState(RenderState::ZWriteEnable, 1);

    if (g_Settings.bDebugdraw)
    {
        DrawQueue(kQueueDebug);
        Queues_[kQueueDebug].clear();
        DrawDebugMeshes();
    }
    else
    {
        // Nothing draws the shapes of this frame; kept, they would pile up frame after frame.
        DebugRecords_.clear();
    }
}

// Draws the mesh once per pass of the current technique. Technique and parameters must be set on
// the effect before the call.
void CShaderManager::DrawMesh(NPlatform::CEffect* effect, const NPlatform::CMesh* mesh)
{
    if (!effect || !mesh)
    {
        ConsolePrint("Failed to render mesh, shit happen.");
        return;
    }
    unsigned passes = 0;
    // When Begin fails there is nothing to close, so End is not called and the mesh does not count
    // as drawn.
    if (NPlatform::Failed(effect->Begin(&passes, 0)))
    {
        return;
    }
    for (unsigned pass = 0; pass < passes; ++pass)
    {
        effect->BeginPass(pass);
        // Just subset 0 is drawn; triangles in another subset of the mesh would not appear.
        mesh->DrawSubset(Graphics_.GetDevice(), 0);
        effect->EndPass();
    }
    effect->End();
    // Counts meshes, not passes: a technique with two passes still adds 1. Sky and debug shapes
    // count as well.
    ++DrawnJobs;
}

// Takes one job from checks to drawing. A job that PrepareJob turns down leaves no trace in the
// effect, the object numbering or the draw log.
void CShaderManager::DrawJob(RenderQueue queue, const RenderJob& job, NPlatform::CEffect& effect,
                             const EffectParameters& p, DrawKind kind, int& objectNumber)
{
    SJobDraw draw;
    if (!PrepareJob(job, kind, draw))
    {
        return;
    }
    // The technique and the material's parameter block go first and the job's own values second,
    // so that colour, textures and matrices of this object win over values the block may hold.
    SelectTechnique(effect, kind, draw.Subset);
    SetJobParameters(effect, p, kind, draw, objectNumber);
    DrawIntoJobTarget(queue, job, effect, kind, draw);
}

// Fills draw with the mesh, subset and world matrix, and returns false when the job is not to be
// drawn; draw may then be half filled and must not be used. job.Object is dereferenced unchecked,
// which is why DrawJobs calls RemoveDeadJobs before its loop.
bool CShaderManager::PrepareJob(const RenderJob& job, DrawKind kind, SJobDraw& draw)
{
    NObject::CGameObject& object = *job.Object;
    draw.Mesh = NObject::CMeshComponent::Of(object);
    NObject::TransformComponent* transform = object.Get<NObject::TransformComponent>();
    if (!draw.Mesh || !transform)
    {
        return false;
    }
    // Texture animations run once per drawn frame, also while culled.
    draw.Mesh->AdvanceTextureAnimation(g_FrameDelta, Graphics_.GetFrameNumber());
    // Culling comes before the subset lookup and the frame update, so an unseen object costs
    // neither.
    if (CullJob(*draw.Mesh, *transform))
    {
        return false;
    }
    // Debug jobs need no material. The normal-depth pass does look up the subset, though it uses
    // another technique, so a job without one is missing from both passes alike.
    if (kind != DrawKind::Debug)
    {
        draw.Subset = GetJobSubset(job);
        if (!draw.Subset)
        {
            return false;
        }
    }
    CAnimatedMeshInstance* instance = draw.Mesh->GetMesh();
    if (!instance || !job.Frame)
    {
        return false;
    }
    // Must run before the frame's combined matrix is used, since it brings the frames to this
    // object's place in the world.
    instance->Update(NObject::TransformHelpers::GetWorldMatrix(*transform),
                     Graphics_.GetFrameNumber());
    // A pointer into the frame, not a copy: it has to be used before the frame is updated again.
    draw.World = &job.Frame->combined;
    return true;
}

// A null subset is allowed for debug and normal-depth draws only. For the other kinds PrepareJob
// has already made sure there is one.
void CShaderManager::SelectTechnique(NPlatform::CEffect& effect, DrawKind kind,
                                     const MaterialSubset* subset)
{
    if (kind == DrawKind::Debug || kind == DrawKind::NormalDepth)
    {
        // The debug effect draws with its first technique; the normal-depth pass with its
        // own: a subset's technique and block belong to another effect.
        effect.SetTechnique(effect.GetTechnique(0));
    }
    else
    {
        effect.SetTechnique(subset->Technique);
        effect.ApplyParameterBlock(subset->Block);
    }
}

void CShaderManager::SetFaceTexture(NPlatform::CEffect& effect, const EffectParameters& p,
                                    const NObject::CMeshComponent& mesh)
{
    // By name at every draw: the cache may have replaced the frame's texture since.
    const NObject::TextureAnimation* animation = mesh.GetCurrentTextureAnimation();
    const NObject::TextureFrame* frame = animation ? animation->GetCurrentFrame() : nullptr;
    // Without a current frame nothing is set, and the parameter keeps the value it had.
    if (frame)
    {
        effect.SetTexture(p.FaceTex, Graphics_.GetTexture(frame->TextureName, false));
    }
}

// Hands the effect the values its draw kind needs; a new kind needs a case here. DrawJobs sets the
// shadow map itself, and the sky is handled in DrawSkybox.
void CShaderManager::SetJobParameters(NPlatform::CEffect& effect, const EffectParameters& p,
                                      DrawKind kind, const SJobDraw& draw, int& objectNumber)
{
    NObject::CMeshComponent& mesh = *draw.Mesh;
    const NMath::Matrix& world = *draw.World;
    const NMath::Vector4 diffuse = ColorVector(mesh.GetColor());
    const NMath::Vector4 eye(Eye_.x, Eye_.y, Eye_.z, 1.0f);
    const std::array<NMath::Vector4, 5>& lights = Graphics_.Lights;
    // An untextured mesh ("NONE", or a picture that did not load) shows its colour alone.
    const NPlatform::TexturePtr& texture =
        mesh.GetTexture() ? mesh.GetTexture() : Graphics_.GetWhiteTexture();

    // World comes first, then view and projection; swapping the factors would give a different
    // transform.
    effect.SetMatrix(p.WorldViewProjection, NMath::Multiply(world, ViewProjection_));
    switch (kind)
    {
    case DrawKind::Cel:
    case DrawKind::ColorCel:
        effect.SetMatrix(p.World, world);
        effect.SetMatrix(p.View, View_);
        effect.SetVector(p.Eye, eye);
        effect.SetVector(p.DiffuseColor, diffuse);
        effect.SetTexture(p.DiffuseTex, texture);
        effect.SetTexture(p.BumpTex, Graphics_.GetBumpTexture());
        // The count must match the size of the Lights array, here and in the other cases.
        effect.SetVectorArray(p.Lights, lights.data(), 5);
        break;
    case DrawKind::ColorPhong:
        effect.SetMatrix(p.World, world);
        effect.SetVector(p.Eye, eye);
        effect.SetVector(p.DiffuseColor, diffuse);
        effect.SetVectorArray(p.Lights, lights.data(), 5);
        break;
    case DrawKind::Face:
        effect.SetMatrix(p.World, world);
        effect.SetVector(p.Eye, eye);
        effect.SetVector(p.DiffuseColor, diffuse);
        effect.SetTexture(p.DiffuseTex, texture);
        SetFaceTexture(effect, p, mesh);
        effect.SetVectorArray(p.Lights, lights.data(), 5);
        break;
    case DrawKind::ColorFace:
        effect.SetMatrix(p.World, world);
        effect.SetVector(p.DiffuseColor, diffuse);
        SetFaceTexture(effect, p, mesh);
        effect.SetVectorArray(p.Lights, lights.data(), 5);
        break;
    case DrawKind::Player:
        effect.SetMatrix(p.World, world);
        effect.SetVector(p.DiffuseColor, diffuse);
        effect.SetTexture(p.DiffuseTex, texture);
        effect.SetVectorArray(p.Lights, lights.data(), 5);
        break;
    case DrawKind::Blob:
        effect.SetMatrix(p.ViewProjMatrix, ViewProjection_);
        effect.SetMatrix(p.World, world);
        effect.SetMatrix(p.View, View_);
        effect.SetVector(p.Eye, eye);
        // Time and radius are single values advanced in DrawJobs, so all blobs of a frame pulse
        // together.
        effect.SetFloat(p.Time, BlobTime_);
        effect.SetFloat(p.RandSeed, 0.2f);
        effect.SetFloat(p.Radius, BlobRadius_);
        effect.SetVector(p.DiffuseColor, diffuse);
        effect.SetTexture(p.DiffuseTex, texture);
        effect.SetTexture(p.BumpTex, Graphics_.GetBumpTexture());
        effect.SetVectorArray(p.Lights, lights.data(), 5);
        break;
    case DrawKind::NoLight:
        // Unlit effects have their own parameters for colour and texture, and get neither a world
        // matrix nor lights.
        effect.SetVector(p.NoLightColor, diffuse);
        effect.SetTexture(p.NoLightTexture, texture);
        break;
    case DrawKind::NormalDepth:
        effect.SetMatrix(p.View, View_);
        effect.SetMatrix(p.World, world);
        // Only jobs that get this far take a number: of three jobs with the middle one culled, the
        // others get 0 and 1. The same object can therefore have another number in the next frame.
        effect.SetInt(p.ObjId, objectNumber++);
        break;
    case DrawKind::Debug:
        effect.SetMatrix(p.World, world);
        effect.SetVector(p.DiffuseColor, diffuse);
        break;
    case DrawKind::Sky:
        break; // DrawSkybox's own
    }
}

// Draws the job into its material's own render target if it has one, otherwise into the current
// target.
void CShaderManager::DrawIntoJobTarget(RenderQueue queue, const RenderJob& job,
                                       NPlatform::CEffect& effect, DrawKind kind,
                                       const SJobDraw& draw)
{
    // Read before drawing, so that the log holds the state the job started with even if an effect
    // pass changes it.
    const bool depthWrites =
        Graphics_.GetDevice().GetRenderState(NPlatform::RenderState::ZWriteEnable) != 0;
    const bool ownTarget = draw.Subset && draw.Subset->RenderTarget && kind != DrawKind::Debug;
    if (ownTarget)
    {
        Graphics_.PushRenderTarget(draw.Subset->RenderTarget);
    }
    DrawMesh(&effect, JobMesh(job));
    if (ownTarget)
    {
        // Must match the push above, or the jobs after this one would be drawn into this
        // material's target.
        Graphics_.PopRenderTarget();
    }
    if (DrawLog)
    {
        // Records that the job was handed to DrawMesh, even when DrawMesh then drew nothing.
        DrawLog->push_back(
            {queue, kind == DrawKind::NormalDepth, job.Object, job.ContainerIndex, depthWrites});
    }
}

void CShaderManager::DrawQueue(RenderQueue queue)
{
    // Indexed by the queue's value, so the table must list its entries in the order of the queues.
    const QueueEffect& effect = kQueueEffects[std::size_t(queue)];
    // A queue without an effect file draws nothing, and the sky is left to DrawSkybox because it
    // needs other states and a world matrix that follows the camera.
    if (effect.File && effect.Kind != DrawKind::Sky)
    {
        DrawJobs(queue, effect.File, effect.Kind);
    }
}

void CShaderManager::DrawNormalDepth(RenderQueue queue)
{
    DrawJobs(queue, "NormalDepth.fx", DrawKind::NormalDepth);
}

// Draws a whole queue with one effect. The queue is not emptied, which lets the normal-depth pass
// and the colour pass use the same jobs.
void CShaderManager::DrawJobs(RenderQueue queue, const char* file, DrawKind kind)
{
    JobQueue& jobs = Queues_[std::size_t(queue)];
    RemoveDeadJobs(jobs);
    if (jobs.empty())
    {
        return;
    }
    if (kind == DrawKind::Blob)
    {
        // The blob's clock and breathing radius move once per drawn frame.
        BlobTime_ += g_FrameDelta;
        // The direction changes only at the limits and is kept in between. At radius 20 with a
        // frame delta of 0.02 it turns to -1 and the radius becomes 19.98, then shrinks until it
        // is 5 or less. A step may pass a limit slightly; the next draw turns it back.
        if (BlobRadius_ >= 20.0f)
        {
            BlobDirection_ = -1.0f;
        }
        else if (BlobRadius_ <= 5.0f)
        {
            BlobDirection_ = 1.0f;
        }
        BlobRadius_ += BlobDirection_ * g_FrameDelta;
    }
    const EffectEntry* entry = FindEffect(file);
    // Without the effect the whole queue is skipped for this frame.
    if (!entry)
    {
        return;
    }
    NPlatform::CEffect* effect = entry->Effect.get();
    const EffectParameters& parameters = entry->Parameters;
    NPlatform::TexturePtr shadowMap;
    // The target is requested only when the effect has a parameter for it, so none is created for
    // effects that would not sample it.
    if (kind == DrawKind::Cel && parameters.ShadowMapTex != NPlatform::kNoParameter)
    {
        // Nothing renders a shadow map; the target is handed over cleared.
        shadowMap = Graphics_.GetRenderTarget("ShadowMap", NPlatform::TextureFormat::R32F);
    }
    // Numbering starts again at 0 for each queue.
    int objectNumber = 0;
    for (const RenderJob& job : jobs)
    {
        if (kind == DrawKind::Cel)
        {
            effect->SetTexture(parameters.ShadowMapTex, shadowMap);
        }
        DrawJob(queue, job, *effect, parameters, kind, objectNumber);
    }
}

void CShaderManager::DrawSkybox()
{
    JobQueue& jobs = Queues_[kQueueSkybox];
    RemoveDeadJobs(jobs);
    NPlatform::CRenderDevice& device = Graphics_.GetDevice();
    // Each lookup yields null when the one before it did, so the single test below covers an empty
    // queue, a missing effect, mesh or subset. A subset implies that job and mesh are there too.
    const EffectEntry* entry =
        jobs.empty() ? nullptr : FindEffect(kQueueEffects[kQueueSkybox].File);
    const RenderJob* job = jobs.empty() ? nullptr : &jobs.front();
    NObject::CMeshComponent* mesh = job ? NObject::CMeshComponent::Of(*job->Object) : nullptr;
    const MaterialSubset* subset = mesh ? GetJobSubset(*job) : nullptr;
    if (entry && subset && mesh->GetMesh() && job->Frame)
    {
        NPlatform::CEffect* effect = entry->Effect.get();
        const EffectParameters& p = entry->Parameters;
        const NMath::Vector3& eye = Eye_;
        // Only the first sky is drawn, never culled, and it follows the camera.
        mesh->GetMesh()->Update(NMath::Translation(eye.x, eye.y - 5.0f, eye.z),
                                Graphics_.GetFrameNumber());
        // Read after Update, which has just moved the frame to the camera. The sky sits 5 units
        // below the eye: a camera at height 12 puts it at 7.
        const NMath::Matrix& world = job->Frame->combined;
        // With depth neither tested nor written, the sky covers the cleared target whatever its
        // size, and everything drawn later lies in front of it.
        device.SetRenderState(RenderState::ZEnable, 0);
        device.SetRenderState(RenderState::ZWriteEnable, 0);
        effect->SetTechnique(subset->Technique);
        effect->ApplyParameterBlock(subset->Block);
        effect->SetMatrix(p.WorldViewProjection, NMath::Multiply(world, ViewProjection_));
        effect->SetMatrix(p.World, world);
        effect->SetVector(p.DiffuseColor, NMath::Vector4(1, 1, 1, 1));
        // The fourth component is 0 here, whereas SetJobParameters passes the eye with 1.
        effect->SetVector(p.Eye, NMath::Vector4(eye.x, eye.y, eye.z, 0.0f));
        effect->SetTexture(p.CubeTexture, Graphics_.GetCubeTexture());
        if (subset->RenderTarget)
        {
            Graphics_.PushRenderTarget(subset->RenderTarget);
        }
        DrawMesh(effect, JobMesh(*job));
        if (subset->RenderTarget)
        {
            Graphics_.PopRenderTarget();
        }
        if (DrawLog)
        {
            DrawLog->push_back({kQueueSkybox, false, job->Object, job->ContainerIndex, false});
        }
    }
    // These states stay for the rest of the frame, sky or not.
    device.SetRenderState(RenderState::ZEnable, 1);
    device.SetRenderState(RenderState::ZWriteEnable, 1);
    // Equal depth passes, so a further pass over the same mesh is not rejected by the depth its
    // first pass wrote.
    device.SetRenderState(RenderState::ZFunc, NPlatform::kCmpLessEqual);
    device.SetRenderState(RenderState::AlphaBlendEnable, 1);
    // New colour is weighted by its alpha and the existing one by the rest: at alpha 0.25 the
    // result is a quarter new and three quarters old.
    device.SetRenderState(RenderState::SrcBlend, NPlatform::kBlendSrcAlpha);
    device.SetRenderState(RenderState::DestBlend, NPlatform::kBlendInvSrcAlpha);
}

// Draws one rectangle over the current target, with the scene picture and the normal-depth texture
// as inputs. If the effect or an input is missing, nothing is drawn and the target stays as it
// was.
void CShaderManager::DrawEdgeDetection(const NPlatform::TexturePtr& input,
                                       const NPlatform::TexturePtr& normalDepth)
{
    const EffectEntry* entry = FindEffect("PPEdgeDetection.fx");
    if (!entry || !input || !normalDepth)
    {
        return;
    }
    NPlatform::CEffect* effect = entry->Effect.get();
    const EffectParameters& p = entry->Parameters;
    const NPlatform::TextureDesc desc = normalDepth->GetLevelDesc(0);
    const float w = float(desc.width), h = float(desc.height);
    // Screen pixels, y down. Our clip space puts pixel centres where this projection puts
    // the quad's texel centres, so the picture is copied pixel for pixel with no half-pixel
    // shift.
    const NMath::Matrix projection = NMath::OrthoOffCenterLH(0.0f, w, h, 0.0f, 0.0f, 1.0f);
    NPlatform::CRenderDevice& device = Graphics_.GetDevice();
    // The declaration describes the vertices of the quad below; a change to QuadVertex has to be
    // matched there.
    device.SetVertexDeclaration(g_pScreenQuadDeclaration);
    const int technique = effect->GetTechniqueByName("EdgeDetect");
    // A negative result means there is no technique of that name; the effect's first one is used
    // then.
    effect->SetTechnique(technique >= 0 ? technique : effect->GetTechnique(0));
    effect->SetMatrix(p.Projection, projection);
    effect->SetTexture(p.InputTex, input);
    effect->SetTexture(p.NormalDepthTex, normalDepth);
    // The step from one texel to its neighbour in texture coordinates: 1/800 = 0.00125 for a width
    // of 800.
    const float texel[2] = {1.0f / w, 1.0f / h};
    effect->SetFloatArray(p.TexelSize, texel, 2);
    struct QuadVertex
    {
        float x, y, z, u, v, unused;
    };
    // Two triangles share the diagonal from top right to bottom left and wind the same way, so
    // culling treats both alike. Positions are in pixels and texture coordinates run from 0 to 1:
    // corner (w, h) samples (1, 1).
    const QuadVertex quad[6] = {{0, 0, 0, 0, 0, 0}, {0, h, 0, 0, 1, 0}, {w, 0, 0, 1, 0, 0},
                                {w, h, 0, 1, 1, 0}, {w, 0, 0, 1, 0, 0}, {0, h, 0, 0, 1, 0}};
    unsigned passes = 0;
    if (NPlatform::Failed(effect->Begin(&passes, 0)))
    {
        return;
    }
    for (unsigned pass = 0; pass < passes; ++pass)
    {
        effect->BeginPass(pass);
        device.DrawPrimitiveUP(NPlatform::PrimitiveType::TriangleList, 2, quad,
                               int(sizeof(QuadVertex)));
        effect->EndPass();
    }
    effect->End();
}

// Draws the shapes recorded for this frame, with no culling and no material, then forgets them.
void CShaderManager::DrawDebugMeshes()
{
    const EffectEntry* entry = FindEffect(kQueueEffects[kQueueDebug].File);
    if (!entry)
    {
        // The records go even when they cannot be drawn; otherwise the list would grow with every
        // frame.
        DebugRecords_.clear();
        return;
    }
    NPlatform::CEffect* effect = entry->Effect.get();
    const EffectParameters& p = entry->Parameters;
    for (const DebugMeshRecord& record : DebugRecords_)
    {
        effect->SetTechnique(effect->GetTechnique(0));
        effect->SetMatrix(p.WorldViewProjection, NMath::Multiply(record.World, ViewProjection_));
        effect->SetMatrix(p.World, record.World);
        effect->SetVector(p.DiffuseColor, ColorVector(record.Color));
        // Kind is an index into DebugMeshes_. A value beyond its end, or a shape that was never
        // made, is passed over before DrawMesh could complain.
        if (record.Kind < DebugMeshes_.size() && DebugMeshes_[record.Kind])
        {
            DrawMesh(effect, DebugMeshes_[record.Kind].get());
        }
    }
    DebugRecords_.clear();
}
} // namespace NGraphics
