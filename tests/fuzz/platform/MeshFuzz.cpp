// Mesh files through the game's loader: the import check (the importer runs in a child
// first), the conversion into frames, meshes, skins and sets, the merge into one mesh and the
// animation controller stepped a little.

#include "platform/HelperProcess.h"
#include "platform/MeshFile.h"
#include "platform/MeshImportCheck.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    KovFuzz::QuietReports();
    // As the game does before anything else: the children fork from a small process.
    NPlatform::StartHelperProcess();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static KovFuzz::CInputFile file(".x");
    const std::string& path = file.Write(data, size);
    NPlatform::MeshFileHierarchy hierarchy;
    std::string error;
    if (!NPlatform::LoadMeshHierarchyFile(path, hierarchy, error))
    {
        return 0;
    }
    bool hadNormals = false;
    NPlatform::MergeMeshHierarchy(hierarchy, hadNormals, error);
    if (auto controller = NPlatform::MakeAnimationController(hierarchy))
    {
        for (int step = 0; step < 3; ++step)
        {
            controller->AdvanceTime(0.4, nullptr);
        }
    }
    return 0;
}
