// Loading DirectX mesh files through Assimp: the file's own handedness, winding, row-vector
// matrices and v-down texture coordinates come back as written; skins and sets load.

#include "platform/MeshFile.h"
#include "core/NMath.h"
#include "platform/HelperProcess.h"
#include "platform/MeshImportCheck.h"
#include "support/MathExpect.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using namespace NPlatform;
using KovTest::ExpectNear;
using NMath::Matrix;
using NMath::Vector3;

namespace
{
const std::string kFixtures = std::string(KOV_SOURCE_DIR) + "/tests/fixtures/meshes/";

// Built with AddressSanitizer (GCC says so with a macro, Clang through __has_feature).
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

const Matrix kArm(0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 0, 1, 0, 1);
} // namespace

TEST(MeshFile, HierarchyKeepsTheFilesMatricesWindingAndUvs)
{
    MeshFileHierarchy h;
    std::string error;
    ASSERT_TRUE(LoadMeshHierarchyFile(kFixtures + "KnownPose.x", h, error)) << error;
    SFrame* root = FindFrame(h.root.get(), "Root");
    SFrame* arm = FindFrame(h.root.get(), "Arm");
    SFrame* hand = FindFrame(h.root.get(), "Hand");
    SFrame* finger = FindFrame(h.root.get(), "Finger");
    SFrame* leg = FindFrame(h.root.get(), "Leg");
    ASSERT_TRUE(root && arm && hand && finger && leg);
    ExpectNear(root->transformation, NMath::Translation(1, 2, 3));
    ExpectNear(arm->transformation, kArm);
    ExpectNear(finger->transformation,
               NMath::Multiply(NMath::Scaling(2, 2, 2), NMath::Translation(0, 0, 1)));
    // Shape: Root's first child Arm, whose sibling is Leg; Arm's children Hand, Finger.
    EXPECT_EQ(root->firstChild.get(), arm);
    EXPECT_EQ(arm->sibling.get(), leg);
    EXPECT_EQ(arm->firstChild.get(), hand);
    EXPECT_EQ(hand->sibling.get(), finger);
    EXPECT_EQ(CountFrames(h.root.get()), 5u);

    ASSERT_TRUE(arm->meshContainer);
    EXPECT_FALSE(arm->meshContainer->next);
    EXPECT_FALSE(arm->meshContainer->skinInfo);
    const CMesh& mesh = *arm->meshContainer->mesh;
    ASSERT_EQ(mesh.GetNumVertices(), 4u);
    ASSERT_EQ(mesh.GetNumFaces(), 2u);
    EXPECT_TRUE(SameLayout(mesh.GetLayout(), StaticMeshLayout()));
    const std::uint16_t faces[6] = {0, 1, 2, 0, 3, 1};
    const Vector3 pos[4] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    const Vector3 uv[4] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0.25f, 0.75f, 0}};
    for (int k = 0; k < 6; ++k)
    {
        EXPECT_EQ(mesh.IndexData()[k], faces[k]);
    }
    for (std::uint32_t v = 0; v < 4; ++v)
    {
        ExpectNear(mesh.GetPosition(v), pos[v]);
        ExpectNear(mesh.GetVector(VertexUsage::TexCoord0, v), uv[v]);
        ExpectNear(mesh.GetVector(VertexUsage::Normal, v), {0, 0, -1});
    }
    // The loader supplies tangents for the bump effects (u runs along +x here).
    ExpectNear(mesh.GetVector(VertexUsage::Tangent, 0), {1, 0, 0});
}

TEST(MeshFile, AnimationKeysReproduceTheFilesPoses)
{
    MeshFileHierarchy h;
    std::string error;
    ASSERT_TRUE(LoadMeshHierarchyFile(kFixtures + "KnownPose.x", h, error)) << error;
    ASSERT_EQ(h.animationSets.size(), 2u);
    const CAnimationSet& wave = *h.animationSets[0];
    EXPECT_EQ(wave.GetName(), "Wave");
    EXPECT_DOUBLE_EQ(wave.GetSourceTicksPerSecond(), 4800.0);
    EXPECT_DOUBLE_EQ(wave.GetPeriod(), 1.0);
    ASSERT_EQ(wave.GetNumChannels(), 1u);
    EXPECT_EQ(wave.GetChannel(0).frameName, "Arm");
    auto pose = [](const CAnimationSet& set, double t)
    {
        Vector3 s, tr;
        NMath::Quaternion q;
        set.Sample(0, t, s, q, tr);
        return NMath::Multiply(
            NMath::Multiply(NMath::Scaling(s.x, s.y, s.z), NMath::RotationQuaternion(q)),
            NMath::Translation(tr));
    };
    // Matrix keys come through exactly, the end one as written in the file.
    ExpectNear(pose(wave, 0.0), NMath::Translation(0, 1, 0));
    ExpectNear(pose(wave, 0.999999), NMath::Multiply(kArm, NMath::Translation(0, 1, 0)), 1e-4f);
    ExpectNear(pose(wave, 0.5),
               NMath::Multiply(NMath::RotationZ(NMath::Pi / 4), NMath::Translation(0, 1.5f, 0)),
               1e-5f);
    // Quaternion keys (w, x, y, z) read as Assimp reads D3D's: the conjugate's rotation.
    const CAnimationSet& kick = *h.animationSets[1];
    EXPECT_DOUBLE_EQ(kick.GetPeriod(), 2.0);
    ExpectNear(pose(kick, 1.999999),
               NMath::Multiply(NMath::RotationZ(-NMath::Pi / 2), NMath::Translation(0, -1, 0)),
               1e-4f);

    auto ctrl = MakeAnimationController(h);
    ASSERT_TRUE(ctrl);
    EXPECT_EQ(ctrl->GetNumAnimationSets(), 2u);
    EXPECT_EQ(ctrl->GetMaxNumAnimationOutputs(), 5u);
    EXPECT_EQ(ctrl->GetMaxNumTracks(), 2u);
    EXPECT_TRUE(ctrl->GetTrackDesc(0).enabled);
    ctrl->AdvanceTime(0.5, nullptr);
    ExpectNear(FindFrame(h.root.get(), "Arm")->transformation, pose(wave, 0.5));
    // A frame no enabled track animates keeps its pose from the file.
    ExpectNear(FindFrame(h.root.get(), "Leg")->transformation, NMath::Translation(0, -1, 0));
}

TEST(MeshFile, MergedMeshBakesFrameTransforms)
{
    MeshFileHierarchy h;
    std::string error;
    ASSERT_TRUE(LoadMeshHierarchyFile(kFixtures + "KnownPose.x", h, error)) << error;
    // The bind pose, whatever an animation wrote into the frames since.
    FindFrame(h.root.get(), "Arm")->transformation = NMath::Translation(50, 0, 0);
    bool hadNormals = false;
    auto mesh = MergeMeshHierarchy(h, hadNormals, error);
    ASSERT_TRUE(mesh) << error;
    EXPECT_TRUE(hadNormals);
    EXPECT_TRUE(SameLayout(mesh->GetLayout(), StaticMeshLayout()));
    ASSERT_EQ(mesh->GetNumFaces(), 2u);
    // Arm x Root: (1, 0, 0) turns to (0, 1, 0), then moves by (0, 1, 0) and (1, 2, 3).
    const Matrix world = NMath::Multiply(kArm, NMath::Translation(1, 2, 3));
    ExpectNear(mesh->GetPosition(mesh->IndexData()[1]), NMath::TransformCoord({1, 0, 0}, world));
    ExpectNear(mesh->GetVector(VertexUsage::TexCoord0, mesh->IndexData()[4]), {0.25f, 0.75f, 0});
    ExpectNear(mesh->GetVector(VertexUsage::Normal, 0), {0, 0, -1});
}

TEST(MeshFile, SkinWeightsAndOffsetsLoad)
{
    MeshFileHierarchy h;
    std::string error;
    ASSERT_TRUE(LoadMeshHierarchyFile(kFixtures + "Skinned.x", h, error)) << error;
    SMeshContainer* c = h.root->meshContainer.get();
    ASSERT_TRUE(c && c->skinInfo);
    ASSERT_EQ(c->skinInfo->GetNumBones(), 2u);
    std::uint32_t bone1 = c->skinInfo->GetBoneName(0) == "Bone1" ? 0 : 1;
    EXPECT_EQ(c->skinInfo->GetBoneName(bone1), "Bone1");
    ExpectNear(c->skinInfo->GetBoneOffsetMatrix(bone1), NMath::Translation(0, -1, 0));
    EXPECT_FALSE(MakeAnimationController(h)); // no sets

    // Bind pose: offset x bone combined is the identity for both bones: nothing moves.
    // Bone1 turned 90 degrees about z at its joint (0, 1, 0): the top corners swing over.
    const CMesh& src = *c->mesh;
    auto dst = src.Clone(src.GetLayout());
    Matrix bones[2];
    bones[bone1] = NMath::Multiply(
        c->skinInfo->GetBoneOffsetMatrix(bone1),
        NMath::Multiply(NMath::RotationZ(NMath::Pi / 2), NMath::Translation(0, 1, 0)));
    bones[1 - bone1] = Matrix::Identity();
    ASSERT_EQ(c->skinInfo->UpdateSkinnedMesh(bones, src, *dst), kOk);
    for (std::uint32_t v = 0; v < src.GetNumVertices(); ++v)
    {
        const Vector3 p = src.GetPosition(v);
        if (p.y == 0.0f)
        {
            ExpectNear(dst->GetPosition(v), p);
        }
        else
        {
            // (x, 2) relative to the joint is (x, 1); turned: (-1, x) + joint.
            ExpectNear(dst->GetPosition(v), {-1.0f, 1.0f + p.x, 0.0f});
        }
    }
}

TEST(MeshFile, MissingAndBrokenFilesFailWithAReason)
{
    MeshFileHierarchy h;
    std::string error;
    EXPECT_FALSE(LoadMeshHierarchyFile(kFixtures + "NoSuchFile.x", h, error));
    EXPECT_FALSE(error.empty());
    error.clear();
    EXPECT_FALSE(LoadMeshHierarchyFile(kFixtures + "Broken.x", h, error));
    EXPECT_FALSE(error.empty());
    // Nothing to merge.
    bool hadNormals;
    error.clear();
    EXPECT_FALSE(MergeMeshHierarchy(MeshFileHierarchy{}, hadNormals, error));
    EXPECT_FALSE(error.empty());
}

namespace
{
// A text .x file of one triangle inside depth nested frames, with the given first vertex.
std::string NestedTriangle(int depth, const std::string& firstVertex = "0.0;0.0;0.0;")
{
    std::string text = "xof 0303txt 0032\n";
    for (int i = 0; i < depth; ++i)
    {
        text += "Frame F" + std::to_string(i) + " {\n";
    }
    text += "Mesh M {\n3;\n" + firstVertex + ",\n1.0;0.0;0.0;,\n0.0;1.0;0.0;;\n1;\n3;0,1,2;;\n}\n";
    for (int i = 0; i < depth; ++i)
    {
        text += "}\n";
    }
    return text;
}
} // namespace

TEST(MeshFile, FilesThatCrashTheImporterAreRefusedWithAReason)
{
    // Each takes the importer down in the process that reads it: here that is the check's
    // child, and the loader says why instead of crashing. The negative vertex count asks
    // for some 50 GB: the sanitizers' allocator stops the child there, the plain one throws
    // and the importer gives that as its reason.
    const struct
    {
        const char* file;
        const char* reason;
    } cases[] = {
        {"damaged/MinusBeforeMaterial.x", "the mesh importer"},
        {"damaged/NegativeVertexCount.x", kSanitized ? "the mesh importer" : ""},
    };
    for (const auto& [damaged, reason] : cases)
    {
        MeshFileHierarchy h;
        std::string error;
        EXPECT_FALSE(LoadMeshHierarchyFile(kFixtures + damaged, h, error)) << damaged;
        EXPECT_FALSE(error.empty()) << damaged;
        EXPECT_NE(error.find(reason), std::string::npos) << damaged << ": " << error;
        // The verdict is kept: the second load asks no child.
        const int before = MeshImportChecksRun();
        EXPECT_FALSE(LoadMeshHierarchyFile(kFixtures + damaged, h, error));
        EXPECT_EQ(MeshImportChecksRun(), before);
    }
}

TEST(MeshFile, TheHelperProcessGivesTheSameVerdicts)
{
    ASSERT_TRUE(StartHelperProcess());
    KovTest::CTempFolder folder;
    std::ifstream good(kFixtures + "Skinned.x", std::ios::binary);
    std::ifstream damaged(kFixtures + "damaged/MinusBeforeMaterial.x", std::ios::binary);
    std::stringstream goodText, damagedText;
    goodText << good.rdbuf();
    damagedText << damaged.rdbuf();
    // Contents of their own, so that no verdict kept from another test answers.
    const std::string mark = "\n// helper " + folder.Path().string() + "\n";
    const auto goodFile = folder.Write("good.x", goodText.str() + mark);
    const auto damagedFile = folder.Write("damaged.x", damagedText.str() + mark);
    MeshFileHierarchy h;
    std::string error;
    EXPECT_TRUE(LoadMeshHierarchyFile(goodFile.string(), h, error)) << error;
    EXPECT_FALSE(LoadMeshHierarchyFile(damagedFile.string(), h, error));
    EXPECT_NE(error.find("the mesh importer crashed"), std::string::npos) << error;
    StopHelperProcess();
    // Without the helper, the checks fork from here again.
    const auto again = folder.Write("again.x", goodText.str() + mark + "//\n");
    EXPECT_TRUE(LoadMeshHierarchyFile(again.string(), h, error)) << error;
}

TEST(MeshFile, EachContentIsCheckedInAChildOnce)
{
    KovTest::CTempFolder folder;
    std::ifstream source(kFixtures + "KnownPose.x", std::ios::binary);
    std::stringstream text;
    text << source.rdbuf();
    // A content no other test loads: a comment of its own.
    const std::string content = text.str() + "\n// " + folder.Path().string() + "\n";
    const auto first = folder.Write("a.x", content);
    const auto second = folder.Write("b.x", content);
    const int before = MeshImportChecksRun();
    MeshFileHierarchy h;
    std::string error;
    ASSERT_TRUE(LoadMeshHierarchyFile(first.string(), h, error)) << error;
    EXPECT_EQ(MeshImportChecksRun(), before + 1);
    ASSERT_TRUE(LoadMeshHierarchyFile(first.string(), h, error)) << error;
    ASSERT_TRUE(LoadMeshHierarchyFile(second.string(), h, error)) << error; // same content
    EXPECT_EQ(MeshImportChecksRun(), before + 1);
}

TEST(MeshFile, FramesNestedPastTheLimitAreRefusedNotWalked)
{
    KovTest::CTempFolder folder;
    MeshFileHierarchy h;
    std::string error;
    const auto fine = folder.Write("fine.x", NestedTriangle(kMaxMeshFrameDepth - 1));
    EXPECT_TRUE(LoadMeshHierarchyFile(fine.string(), h, error)) << error;
    // 20,000 nested frames overflowed the stack of the recursive conversion.
    const auto deep = folder.Write("deep.x", NestedTriangle(20000));
    EXPECT_FALSE(LoadMeshHierarchyFile(deep.string(), h, error));
    EXPECT_NE(error.find("nest deeper than 256"), std::string::npos) << error;
}

TEST(MeshFile, CoordinatesThatAreNoCoordinatesAreRefused)
{
    KovTest::CTempFolder folder;
    for (const char* vertex : {"1e38;0.0;0.0;", "0.0;-2e6;0.0;"})
    {
        const auto path = folder.Write("far.x", NestedTriangle(1, vertex));
        MeshFileHierarchy h;
        std::string error;
        EXPECT_FALSE(LoadMeshHierarchyFile(path.string(), h, error)) << vertex;
        EXPECT_NE(error.find("is not finite or lies beyond 1000000"), std::string::npos)
            << vertex << ": " << error;
    }
}
