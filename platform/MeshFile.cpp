// Assimp import of DirectX mesh files into our frame tree, meshes, skins and sets.

#include "platform/MeshFile.h"

#include "core/NMath.h"
#include "platform/MeshImportCheck.h"
#include "platform/Paths.h"

#include <assimp/Importer.hpp>
#include <assimp/postprocess.h>
#include <assimp/scene.h>

#include <cmath>
#include <map>
#include <utility>
#include <vector>

namespace NPlatform
{
namespace
{
// Assimp's .x reader converts to right-handed, counter-clockwise, v-up data; converting
// again restores the file's own conventions (the fixture test holds this to a known file).
constexpr unsigned kImportFlags = aiProcess_MakeLeftHanded | aiProcess_FlipWindingOrder |
                                  aiProcess_FlipUVs | aiProcess_JoinIdenticalVertices |
                                  aiProcess_Triangulate | aiProcess_ValidateDataStructure;

// Assimp matrices act on column vectors; ours on row vectors.
NMath::Matrix ToMatrix(const aiMatrix4x4& a)
{
    // The arguments read the source column by column, which transposes it: a4, b4 and c4, where
    // Assimp keeps the translation, land in the fourth row, where a row vector picks it up.
    return NMath::Matrix(a.a1, a.b1, a.c1, a.d1, a.a2, a.b2, a.c2, a.d2, a.a3, a.b3, a.c3, a.d3,
                         a.a4, a.b4, a.c4, a.d4);
}

// Every frame of the node tree within the limits; walked with an explicit stack, so that a
// tree too deep for the recursive walks is refused before any of them runs.
bool CheckNodeTree(const aiScene* scene, std::string& error)
{
    // The root counts as depth 1, and ReadScene has already made sure it is not null. The order in
    // which the stack hands out nodes doesn't matter, since only depth and totals are checked.
    std::vector<std::pair<const aiNode*, int>> open = {{scene->mRootNode, 1}};
    std::size_t frames = 0, containers = 0;
    while (!open.empty())
    {
        const auto [node, depth] = open.back();
        open.pop_back();
        if (depth > kMaxMeshFrameDepth)
        {
            error = "frames nest deeper than " + std::to_string(kMaxMeshFrameDepth);
            return false;
        }
        // Counts references to meshes, not distinct meshes. ConvertNode converts a mesh again for
        // each node that names it, so a small file could otherwise grow into a huge hierarchy.
        containers += node->mNumMeshes;
        // Frames and containers are each held to the limit on their own, and a total of exactly
        // kMaxMeshFrames still passes.
        if (++frames > kMaxMeshFrames || containers > kMaxMeshFrames)
        {
            error = "more than " + std::to_string(kMaxMeshFrames) + " frames or meshes";
            return false;
        }
        for (unsigned c = 0; c < node->mNumChildren; ++c)
        {
            open.push_back({node->mChildren[c], depth + 1});
        }
    }
    return true;
}

// Turns away NaN and infinity as well as finite values that are too large; a component exactly at
// plus or minus kMaxMeshCoordinate is accepted.
bool IsUsableCoordinate(const aiVector3D& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z) &&
           std::fabs(v.x) <= kMaxMeshCoordinate && std::fabs(v.y) <= kMaxMeshCoordinate &&
           std::fabs(v.z) <= kMaxMeshCoordinate;
}

// The returned scene belongs to the importer, so it can be read only while the caller's importer
// lives and has not read another file.
const aiScene* ReadScene(Assimp::Importer& importer, const std::string& gamePath,
                         std::string& error)
{
    const std::string path = ResolvePath(gamePath).string();
    // The importer crashes on some damaged files: it reads each new file in a child first.
    switch (CheckMeshImport(path, kImportFlags, error))
    {
    case EMeshImportVerdict::Crashed:
        return nullptr;
    // A refused file still goes on to ReadFile below, so that a failure there is reported with the
    // importer's own error text.
    case EMeshImportVerdict::Refused:
    case EMeshImportVerdict::Importable:
        break;
    }
    const aiScene* scene = importer.ReadFile(path, kImportFlags);
    if (scene == nullptr || scene->mRootNode == nullptr)
    {
        error = importer.GetErrorString();
        if (error.empty())
        {
            error = "no scene in " + path;
        }
        return nullptr;
    }
    // mPrimitiveTypes is a bit mask, so a mesh that mixes points or lines with triangles is
    // refused as well. Triangulation splits polygons but leaves points and lines as they are, and
    // ConvertMesh writes three corners for each face.
    for (unsigned i = 0; i < scene->mNumMeshes; ++i)
    {
        if (scene->mMeshes[i]->mPrimitiveTypes & (aiPrimitiveType_POINT | aiPrimitiveType_LINE))
        {
            error = "unsupported";
            return nullptr;
        }
    }
    // The tree is checked last but before the scene is handed out, because ConvertNode,
    // CollectBindPose and RegisterOutputs all recurse one level per frame depth.
    return CheckNodeTree(scene, error) ? scene : nullptr;
}

// One aiMesh in StaticMeshLayout(), with normals (computed when the file has none) and
// tangents.
std::shared_ptr<CMesh> ConvertMesh(const aiMesh* m, std::string& error)
{
    // 65536 vertices use indices 0 to 65535, the full 16-bit range; one more could not be
    // addressed. Testing here gives a precise message before Create would return null.
    if (m->mNumVertices > 65536u)
    {
        error = "mesh has more than 65536 vertices";
        return nullptr;
    }
    std::shared_ptr<CMesh> mesh = CMesh::Create(StaticMeshLayout(), m->mNumVertices, m->mNumFaces);
    if (!mesh)
    {
        error = "cannot make mesh";
        return nullptr;
    }
    for (unsigned v = 0; v < m->mNumVertices; ++v)
    {
        const aiVector3D& p = m->mVertices[v];
        // Normals and texture coordinates are optional arrays, so each is tested for null before
        // its element is read. One bad value fails the whole mesh instead of leaving a damaged
        // vertex in it.
        const bool usable = IsUsableCoordinate(p) &&
                            (!m->mNormals || IsUsableCoordinate(m->mNormals[v])) &&
                            (!m->mTextureCoords[0] || IsUsableCoordinate(m->mTextureCoords[0][v]));
        if (!usable)
        {
            error = "vertex " + std::to_string(v) + " of mesh \"" + m->mName.C_Str() +
                    "\" is not finite or lies beyond " + std::to_string(int(kMaxMeshCoordinate));
            return nullptr;
        }
        mesh->SetVector(VertexUsage::Position, v, {p.x, p.y, p.z});
        if (m->mNormals)
        {
            const aiVector3D& n = m->mNormals[v];
            mesh->SetVector(VertexUsage::Normal, v, {n.x, n.y, n.z});
        }
        if (m->mTextureCoords[0])
        {
            const aiVector3D& t = m->mTextureCoords[0][v];
            mesh->SetVector(VertexUsage::TexCoord0, v, {t.x, t.y, 0.0f});
        }
    }
    std::uint16_t* idx = mesh->IndexDataForWrite();
    for (unsigned f = 0; f < m->mNumFaces; ++f)
    {
        const aiFace& face = m->mFaces[f];
        for (unsigned k = 0; k < 3; ++k)
        {
            // A face with fewer than three indices is filled up with its first one: corners 5 and
            // 7 become 5, 7, 5, a triangle without area. The face is kept so that face numbers
            // still match the file's.
            idx[std::size_t(f) * 3 + k] =
                std::uint16_t(k < face.mNumIndices ? face.mIndices[k] : face.mIndices[0]);
        }
    }
    // Normals are derived from the faces, so this has to wait until the indices are written.
    // Tangents come after that, when normals and texture coordinates are both in place.
    if (!m->mNormals)
    {
        mesh->ComputeNormals();
    }
    mesh->ComputeTangents();
    // Create left every attribute at zero, so the table describes a single subset 0. The material
    // index is not stored in this mesh; ConvertNode puts it in the container.
    mesh->UpdateAttributeTable();
    return mesh;
}

// Gives null for a mesh without bones, which ConvertNode takes to mean unskinned. The vertex ids
// can be copied unchanged because ConvertMesh keeps the vertices in the same order and number.
std::shared_ptr<CSkinInfo> ConvertSkin(const aiMesh* m)
{
    if (m->mNumBones == 0)
    {
        return nullptr;
    }
    auto skin = std::make_shared<CSkinInfo>();
    for (unsigned b = 0; b < m->mNumBones; ++b)
    {
        const aiBone* ab = m->mBones[b];
        CSkinInfo::Bone bone;
        bone.name = ab->mName.C_Str();
        bone.offset = ToMatrix(ab->mOffsetMatrix);
        for (unsigned w = 0; w < ab->mNumWeights; ++w)
        {
            bone.vertices.push_back(ab->mWeights[w].mVertexId);
            bone.weights.push_back(ab->mWeights[w].mWeight);
        }
        skin->AddBone(std::move(bone));
    }
    return skin;
}

// Converts a node and everything below it. The ok flag is shared by the whole recursion: once a
// mesh fails, it stops the loops at every level and error holds the reason. The partial tree that
// still comes back is dropped by LoadMeshHierarchyFile.
std::unique_ptr<SFrame> ConvertNode(const aiScene* scene, const aiNode* node, std::string& error,
                                    bool& ok)
{
    auto frame = std::make_unique<SFrame>();
    frame->name = node->mName.C_Str();
    frame->transformation = ToMatrix(node->mTransformation);
    // A second copy of the file's matrix. CollectBindPose reads this one, so a merge gives the
    // bind pose whatever transformation holds by then.
    frame->restTransformation = frame->transformation;
    SMeshContainer* last = nullptr;
    for (unsigned i = 0; i < node->mNumMeshes && ok; ++i)
    {
        const aiMesh* am = scene->mMeshes[node->mMeshes[i]];
        auto container = std::make_unique<SMeshContainer>();
        container->name = am->mName.C_Str();
        container->mesh = ConvertMesh(am, error);
        if (!container->mesh)
        {
            ok = false;
            break;
        }
        container->materialIndex = am->mMaterialIndex;
        container->fileHadNormals = am->mNormals != nullptr;
        container->skinInfo = ConvertSkin(am);
        if (container->skinInfo)
        {
            // Offsets are copied in bone order, so entry b here, bone b of the skin and slot b of
            // boneMatrixPointers all mean the same bone. The pointers start out null.
            for (std::uint32_t b = 0; b < container->skinInfo->GetNumBones(); ++b)
            {
                container->boneOffsets.push_back(container->skinInfo->GetBoneOffsetMatrix(b));
            }
            container->boneMatrixPointers.assign(container->skinInfo->GetNumBones(), nullptr);
        }
        // Ownership moves into the chain on the next lines, so a plain pointer is kept to the
        // tail. Appending there preserves the node's mesh order without walking the list.
        SMeshContainer* raw = container.get();
        if (last == nullptr)
        {
            frame->meshContainer = std::move(container);
        }
        else
        {
            last->next = std::move(container);
        }
        last = raw;
    }
    // Children become a first child followed by a sibling chain, appended at the tail in the
    // file's order just as the containers are.
    SFrame* lastChild = nullptr;
    for (unsigned c = 0; c < node->mNumChildren && ok; ++c)
    {
        std::unique_ptr<SFrame> child = ConvertNode(scene, node->mChildren[c], error, ok);
        SFrame* raw = child.get();
        if (lastChild == nullptr)
        {
            frame->firstChild = std::move(child);
        }
        else
        {
            lastChild->sibling = std::move(child);
        }
        lastChild = raw;
    }
    return frame;
}

// Key times and duration stay in the file's ticks and are passed on together with the ticks per
// second; nothing is converted to seconds here.
std::shared_ptr<CAnimationSet> ConvertAnimation(const aiAnimation* a, unsigned index)
{
    std::vector<AnimationChannel> channels;
    for (unsigned c = 0; c < a->mNumChannels; ++c)
    {
        const aiNodeAnim* na = a->mChannels[c];
        AnimationChannel ch;
        // The frame is identified by name only. ConvertNode names frames from the node names of
        // the same file, and RegisterOutputs registers them under those names.
        ch.frameName = na->mNodeName.C_Str();
        for (unsigned k = 0; k < na->mNumScalingKeys; ++k)
        {
            const aiVectorKey& key = na->mScalingKeys[k];
            ch.scale.push_back({key.mTime, {key.mValue.x, key.mValue.y, key.mValue.z}});
        }
        for (unsigned k = 0; k < na->mNumRotationKeys; ++k)
        {
            // Assimp's quaternion of a column-vector rotation is, component for component,
            // ours of the same rotation for row vectors.
            const aiQuatKey& key = na->mRotationKeys[k];
            ch.rotation.push_back(
                {key.mTime, {key.mValue.x, key.mValue.y, key.mValue.z, key.mValue.w}});
        }
        for (unsigned k = 0; k < na->mNumPositionKeys; ++k)
        {
            const aiVectorKey& key = na->mPositionKeys[k];
            ch.translation.push_back({key.mTime, {key.mValue.x, key.mValue.y, key.mValue.z}});
        }
        channels.push_back(std::move(ch));
    }
    std::string name = a->mName.C_Str();
    if (name.empty())
    {
        // The number is the set's position among all sets of the file, named ones included: an
        // unnamed third set becomes "Animation2".
        name = "Animation" + std::to_string(index);
    }
    return std::make_shared<CAnimationSet>(name, a->mTicksPerSecond, a->mDuration,
                                           std::move(channels));
}

// Each frame with its combined bind matrix, parents before children, in the file's order.
void CollectBindPose(const SFrame* frame, const NMath::Matrix& parent,
                     std::vector<std::pair<const SFrame*, NMath::Matrix>>& out)
{
    // Siblings share the same parent matrix, so they are looped over, and only the step down to
    // children recurses.
    for (const SFrame* f = frame; f != nullptr; f = f->sibling.get())
    {
        // With row vectors the left factor applies first: a point goes through its own frame and
        // then through the parent's combined matrix.
        const NMath::Matrix combined = NMath::Multiply(f->restTransformation, parent);
        out.push_back({f, combined});
        CollectBindPose(f->firstChild.get(), combined, out);
    }
}

// Hands over the addresses of the matrices inside the frames. Frames are held by unique_ptr, so
// moving the hierarchy's root leaves those addresses valid, but destroying or replacing the tree
// does not.
void RegisterOutputs(CAnimationController& ctrl, SFrame* frame)
{
    for (SFrame* f = frame; f != nullptr; f = f->sibling.get())
    {
        ctrl.RegisterAnimationOutput(f->name, &f->transformation, &f->restTransformation);
        RegisterOutputs(ctrl, f->firstChild.get());
    }
}
} // namespace

// On failure, out is left untouched, since it is written only after the whole node tree has been
// converted. Nothing in it refers to the scene, which goes away with the local importer.
bool LoadMeshHierarchyFile(const std::string& gamePath, MeshFileHierarchy& out, std::string& error)
{
    Assimp::Importer importer;
    const aiScene* scene = ReadScene(importer, gamePath, error);
    if (scene == nullptr)
    {
        return false;
    }
    // Looks only at the scene's mesh list. A file whose meshes no node refers to gets past this
    // and yields frames without containers; MergeMeshHierarchy then stops at its own face count.
    if (scene->mNumMeshes == 0)
    {
        error = "no mesh in the file";
        return false;
    }
    bool ok = true;
    std::unique_ptr<SFrame> root = ConvertNode(scene, scene->mRootNode, error, ok);
    if (!ok)
    {
        return false;
    }
    out.root = std::move(root);
    out.animationSets.clear();
    for (unsigned a = 0; a < scene->mNumAnimations; ++a)
    {
        out.animationSets.push_back(ConvertAnimation(scene->mAnimations[a], a));
    }
    return true;
}

// Bakes the rest pose of all frames into one mesh: vertices move into the root's space, indices
// are shifted, and material indices become face attributes. The hierarchy is only read.
std::shared_ptr<CMesh> MergeMeshHierarchy(const MeshFileHierarchy& hierarchy, bool& fileHadNormals,
                                          std::string& error)
{
    std::vector<std::pair<const SFrame*, NMath::Matrix>> frames;
    CollectBindPose(hierarchy.root.get(), NMath::Matrix::Identity(), frames);
    std::size_t vertices = 0, faces = 0;
    // Starts true and is cleared by the first mesh that came without normals, so it reports
    // whether all of them had some.
    fileHadNormals = true;
    for (const auto& [frame, m] : frames)
    {
        for (const SMeshContainer* c = frame->meshContainer.get(); c; c = c->next.get())
        {
            vertices += c->mesh->GetNumVertices();
            faces += c->mesh->GetNumFaces();
            fileHadNormals = fileHadNormals && c->fileHadNormals;
        }
    }
    if (faces == 0)
    {
        error = "no mesh in the file";
        return nullptr;
    }
    // The limit applies to the sum: two meshes of 40000 vertices load separately but cannot be
    // merged, as 80000 exceeds it.
    if (vertices > 65536u)
    {
        error = "merged mesh has more than 65536 vertices";
        return nullptr;
    }
    std::shared_ptr<CMesh> mesh =
        CMesh::Create(StaticMeshLayout(), std::uint32_t(vertices), std::uint32_t(faces));
    std::uint16_t* idx = mesh->IndexDataForWrite();
    std::uint32_t* attr = mesh->AttributeDataForWrite();
    std::uint32_t vbase = 0, fbase = 0;
    for (const auto& [frame, m] : frames)
    {
        // The inverse transpose keeps normals perpendicular when a frame scales unevenly. With x
        // doubled, the surface direction (1, -1, 0) becomes (2, -1, 0) and the normal (1, 1, 0)
        // becomes (0.5, 1, 0), whose dot product is still 0. Normalize then restores unit length.
        const NMath::Matrix normalMatrix = NMath::Transpose(NMath::InverseOrIdentity(m));
        for (const SMeshContainer* c = frame->meshContainer.get(); c; c = c->next.get())
        {
            const CMesh& part = *c->mesh;
            for (std::uint32_t v = 0; v < part.GetNumVertices(); ++v)
            {
                mesh->SetVector(VertexUsage::Position, vbase + v,
                                NMath::TransformCoord(part.GetPosition(v), m));
                // Normals that ConvertMesh computed are not carried over. Such vertices keep the
                // zero normal from Create, and fileHadNormals comes back false to tell the caller.
                if (c->fileHadNormals)
                {
                    mesh->SetVector(VertexUsage::Normal, vbase + v,
                                    NMath::Normalize(NMath::TransformNormal(
                                        part.GetVector(VertexUsage::Normal, v), normalMatrix)));
                }
                mesh->SetVector(VertexUsage::TexCoord0, vbase + v,
                                part.GetVector(VertexUsage::TexCoord0, v));
            }
            const std::uint16_t* partIdx = part.IndexData();
            for (std::size_t i = 0; i < std::size_t(part.GetNumFaces()) * 3; ++i)
            {
                // If the parts before hold 100 vertices, index 5 of this part becomes 105. The sum
                // fits 16 bits because the total was limited to 65536 above.
                idx[std::size_t(fbase) * 3 + i] = std::uint16_t(vbase + partIdx[i]);
            }
            for (std::uint32_t f = 0; f < part.GetNumFaces(); ++f)
            {
                // Faces stay in part order and are not sorted, so two parts with the same material
                // share an id even when other faces lie between them.
                attr[fbase + f] = c->materialIndex;
            }
            // Both bases advance only after the part is fully copied, since its vertices, indices
            // and attributes all use the old values.
            vbase += part.GetNumVertices();
            fbase += part.GetNumFaces();
        }
    }
    mesh->UpdateAttributeTable();
    return mesh;
}

// Gives null when there is nothing to animate. The controller works on the hierarchy's own frames,
// so the two have to be kept together.
std::unique_ptr<CAnimationController> MakeAnimationController(MeshFileHierarchy& hierarchy)
{
    if (hierarchy.animationSets.empty() || !hierarchy.root)
    {
        return nullptr;
    }
    // RegisterOutputs registers one output per frame, so the frame count is exactly the number of
    // outputs needed.
    const std::uint32_t frames = std::uint32_t(CountFrames(hierarchy.root.get()));
    auto ctrl = std::make_unique<CAnimationController>(
        frames, std::uint32_t(hierarchy.animationSets.size()), 2, 64);
    RegisterOutputs(*ctrl, hierarchy.root.get());
    for (const auto& set : hierarchy.animationSets)
    {
        ctrl->RegisterAnimationSet(set);
    }
    // Track 0 starts out enabled with the file's first set; the other sets are registered but
    // assigned to no track here.
    ctrl->SetTrackAnimationSet(0, hierarchy.animationSets.front());
    ctrl->SetTrackEnable(0, true);
    return ctrl;
}
} // namespace NPlatform
