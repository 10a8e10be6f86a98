#pragma once
// A mesh file's frame tree: frames with a local and a combined matrix, each frame holding a
// chain of mesh containers, siblings and a first child (the shape the renderer walks), plus
// the skin of a container: bones by frame name with their offset matrices and vertex weights.

#include "core/NMathTypes.h"
#include "platform/Mesh.h"

#include <memory>
#include <string>
#include <vector>

namespace NPlatform
{
class CSkinInfo
{
public:
    struct Bone
    {
        std::string name;
        NMath::Matrix offset; // mesh space -> bone space at the bind pose
        std::vector<std::uint32_t> vertices;
        std::vector<float> weights;
    };

    void AddBone(Bone bone) { m_Bones.push_back(std::move(bone)); }
    std::uint32_t GetNumBones() const { return std::uint32_t(m_Bones.size()); }
    const std::string& GetBoneName(std::uint32_t bone) const { return m_Bones[bone].name; }
    const NMath::Matrix& GetBoneOffsetMatrix(std::uint32_t bone) const
    {
        return m_Bones[bone].offset;
    }
    const Bone& GetBone(std::uint32_t bone) const { return m_Bones[bone]; }

    // dst := src with every weighted vertex moved by its bones (position, normal, tangent,
    // binormal, each blended by weight); vertices without weights are copied. boneTransforms
    // holds GetNumBones() matrices. Both meshes must share layout and vertex count.
    Result UpdateSkinnedMesh(const NMath::Matrix* boneTransforms, const CMesh& src,
                             CMesh& dst) const;

private:
    // One vertex's weighted sums while skinning.
    struct Blend
    {
        NMath::Vector3 position, normal, tangent, binormal;
        float weight = 0.0f;
    };

    std::vector<Bone> m_Bones;
    // UpdateSkinnedMesh's scratch, kept between calls (a skin is updated every frame).
    mutable std::vector<Blend> m_Blend;
};

struct SMeshContainer
{
    std::string name;
    std::shared_ptr<CMesh> mesh;
    // The file's material index of the mesh, and whether the file gave its normals (when
    // not, mesh holds computed ones).
    std::uint32_t materialIndex = 0;
    bool fileHadNormals = true;
    // Null for a plain mesh.
    std::shared_ptr<CSkinInfo> skinInfo;
    std::vector<NMath::Matrix> boneOffsets;
    // Per bone, the combined matrix of the frame that carries the bone's name.
    std::vector<const NMath::Matrix*> boneMatrixPointers;
    // The working copy skinning writes into (made once, then reused).
    std::shared_ptr<CMesh> skinnedMesh;
    std::unique_ptr<SMeshContainer> next;
};

struct SFrame
{
    std::string name;
    NMath::Matrix transformation;     // local, written by the animation
    NMath::Matrix restTransformation; // as loaded
    NMath::Matrix combined;
    std::unique_ptr<SMeshContainer> meshContainer;
    std::unique_ptr<SFrame> sibling;
    std::unique_ptr<SFrame> firstChild;

    ~SFrame();
};

// Depth first: a frame, its first child's subtree, then its siblings. Null when absent.
SFrame* FindFrame(SFrame* root, const std::string& name);
std::size_t CountFrames(const SFrame* root);
} // namespace NPlatform
