#pragma once
// Reading DirectX mesh files (".x", text or binary) through Assimp, in the file's own
// conventions: left-handed positions, clockwise front faces, row-vector matrices with the
// translation in row 3, and texture coordinates with v growing downwards. Assimp turns
// .x data right-handed on import; the loader asks it to turn it back.
//
// Rotation keys: the file's matrix keys come through exactly. A quaternion key (w, x, y, z)
// is read the way Assimp reads D3D's files, as the rotation of its conjugate.

#include "platform/AnimationController.h"
#include "platform/MeshHierarchy.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace NPlatform
{
struct MeshFileHierarchy
{
    std::unique_ptr<SFrame> root;
    std::vector<std::shared_ptr<CAnimationSet>> animationSets;
};

// Limits of what a mesh file may hold: the walks over frames recurse, and coordinates past
// this size (or NaN) make no picture and break the bounds and picking.
inline constexpr int kMaxMeshFrameDepth = 256;
inline constexpr std::size_t kMaxMeshFrames = 4096; // frames, and mesh containers
inline constexpr float kMaxMeshCoordinate = 1.0e6f;

// The frame tree with one container per mesh of the file (a mesh of several materials gives
// one container per material, chained on its frame), meshes in StaticMeshLayout() with
// normals (computed when the file has none) and tangents, skins and animation sets.
// False with the reason in error when the file cannot be read, crashes the importer (see
// MeshImportCheck.h), exceeds the limits above or holds no triangle mesh ("unsupported" for
// point or line meshes).
bool LoadMeshHierarchyFile(const std::string& gamePath, MeshFileHierarchy& out, std::string& error);

// Every mesh of a loaded hierarchy merged into one, each moved by its frame's combined bind
// matrix (the frames' rest transformations), in StaticMeshLayout(), faces in the file's
// order; the attribute of a face is its material index. fileHadNormals says whether the
// file gave normals for every mesh (when not, the normals are left zero for the caller).
// Null with the reason in error when there is no face or too many vertices for one mesh.
std::shared_ptr<CMesh> MergeMeshHierarchy(const MeshFileHierarchy& hierarchy, bool& fileHadNormals,
                                          std::string& error);

// The animation controller of a hierarchy: its frames as outputs, its sets registered, two
// tracks (track 0 plays set 0) and room for the cross-fade events. Null without sets.
std::unique_ptr<CAnimationController> MakeAnimationController(MeshFileHierarchy& hierarchy);
} // namespace NPlatform
