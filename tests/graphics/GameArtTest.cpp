// The game's art against its object definitions: every mesh, material and texture a
// definition names is in data/Assets, every mesh loads with at least one container, every
// material file reads cleanly and names an effect file that is there, and every
// definition's mesh component loads through the real reader.

#include "core/GameSettings.h"
#include "graphics/AnimatedMesh.h"
#include "graphics/Graphics.h"
#include "graphics/MaterialScript.h"
#include "graphics/MeshComponent.h"
#include "object/ObjectFactory.h"
#include "platform/Paths.h"
#include "platform/XmlHelpers.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <tinyxml.h>

#include <filesystem>
#include <set>
#include <string>

namespace
{
namespace fs = std::filesystem;

// Covers whatever lies on disk: the tests walk folders instead of keeping a list of files. The
// first gathers names from the definition XML into sets and looks each one up in its asset folder.
// The second goes from the asset folders through the mesh loader and the material parser. The
// third runs the real definition loading and depends on process-wide state, set up in order: the
// working folder, the global settings, then g_pGraphics.
const std::string kData = std::string(KOV_SOURCE_DIR) + "/data/";

struct SNames
{
    // Sets, so that a name shared by several definitions is checked once.
    std::set<std::string> meshes, materials, textures;
};

// Takes a null element as well as one without text and gives "" for both, so the result of
// FirstChildElement can be passed straight in; building a std::string from a null pointer would be
// undefined.
std::string Text(const TiXmlElement* element)
{
    return element && element->GetText() ? element->GetText() : "";
}

SNames NamesInDefinitions()
{
    SNames names;
    for (const auto& entry : fs::directory_iterator(kData + "Game Data/Object Definitions"))
    {
        // The document owns the whole element tree, so root and each pointer below it die at the
        // end of this pass. What is kept is copied into strings by Text.
        TiXmlDocument document;
        std::string why;
        TiXmlElement* root = LoadXmlRoot(entry.path().string(), document, why);
        if (!root)
        {
            // Records the failure and goes on with the next file. An ASSERT macro returns without
            // a value and would not compile in a function that returns SNames.
            ADD_FAILURE() << entry.path() << ": " << why;
            continue;
        }
        TiXmlElement* components = root->FirstChildElement("Components");
        for (TiXmlElement* c = components ? components->FirstChildElement() : nullptr; c;
             c = c->NextSiblingElement())
        {
            const std::string kind = c->Value();
            if (kind == "MeshComponent")
            {
                const TiXmlElement* mesh = c->FirstChildElement("Mesh");
                // A Mesh element with a Type child does not hold a file name as its text, so only
                // the plain form is collected.
                if (mesh && !mesh->FirstChildElement("Type"))
                {
                    names.meshes.insert(Text(mesh));
                }
                // A component without this element adds an empty name, and the path built from it
                // is then the asset folder itself.
                names.materials.insert(Text(c->FirstChildElement("Material")));
                names.textures.insert(Text(c->FirstChildElement("Texture")));
                for (TiXmlElement* a = c->FirstChildElement("TextureAnimation"); a;
                     a = a->NextSiblingElement("TextureAnimation"))
                {
                    for (TiXmlElement* f = a->FirstChildElement("Frame"); f;
                         f = f->NextSiblingElement())
                    {
                        names.textures.insert(Text(f->FirstChildElement("Texture")));
                    }
                }
            }
            else if (kind == "SpriteComponent")
            {
                for (TiXmlElement* a = c->FirstChildElement("Animation"); a;
                     a = a->NextSiblingElement("Animation"))
                {
                    names.textures.insert(Text(a->FirstChildElement("Texture")));
                }
            }
        }
    }
    // "NONE" is a word in the texture field and not a file. It is removed after the last
    // definition, since any of them may have added it.
    names.textures.erase("NONE");
    return names;
}

bool Exists(const std::string& path)
{
    return fs::exists(NPlatform::ResolvePath(path));
}
} // namespace

TEST(GameArtTest, EveryNameADefinitionGivesIsInTheAssets)
{
    const SNames names = NamesInDefinitions();
    // Keeps the test from passing on nothing: with no names gathered, the loops below would not
    // run once.
    EXPECT_GT(names.meshes.size(), 15u);
    for (const std::string& mesh : names.meshes)
    {
        EXPECT_TRUE(Exists(kData + "Assets/Meshes/" + mesh)) << mesh;
    }
    for (const std::string& material : names.materials)
    {
        EXPECT_TRUE(Exists(kData + "Assets/Materials/" + material)) << material;
    }
    for (const std::string& texture : names.textures)
    {
        EXPECT_TRUE(Exists(kData + "Assets/Textures/" + texture)) << texture;
    }
}

TEST(GameArtTest, EveryMeshLoadsAndEveryMaterialReadsCleanly)
{
    LogCapture log;
    int meshes = 0;
    for (const auto& entry : fs::directory_iterator(kData + "Assets/Meshes"))
    {
        // Declared before the instance made from it, so the instance is destroyed first.
        NGraphics::CAnimatedMesh mesh;
        const std::string name = entry.path().filename().string();
        // ASSERT and not EXPECT, because the lines after it use the loaded mesh; the first bad
        // file ends the test with its name.
        ASSERT_TRUE(mesh.LoadFromPath(entry.path().string(), name)) << name;
        ASSERT_TRUE(mesh.GetRoot()) << name;
        auto instance = mesh.CreateInstance();
        ASSERT_TRUE(instance) << name;
        EXPECT_TRUE(instance->GetFirstContainer()) << name;
        ++meshes;
    }
    EXPECT_GT(meshes, 60);
    for (const auto& entry : fs::directory_iterator(kData + "Assets/Materials"))
    {
        NGraphics::MaterialScript script;
        ASSERT_TRUE(NGraphics::ParseMaterialFile(entry.path().string(), script)) << entry.path();
        int shaders = 0, ends = 0;
        for (const NGraphics::MaterialStatement& s : script.statements)
        {
            if (s.op == NGraphics::MaterialOp::Shader)
            {
                ++shaders;
                EXPECT_TRUE(Exists(kData + "Assets/Shaders/" + s.name)) << entry.path();
            }
            // The comparison adds 1 or 0. One shader line followed by two begin and end pairs
            // gives shaders 1 and ends 2.
            ends += s.op == NGraphics::MaterialOp::End;
        }
        EXPECT_GE(shaders, 1) << entry.path();
        EXPECT_GE(ends, 1) << entry.path();
    }
    EXPECT_EQ(log.Count("Material:"), 0);
    EXPECT_EQ(log.Count("mesh"), 0);
}

TEST(GameArtTest, EveryDefinitionsMeshComponentLoads)
{
    // The definitions read in the game's working folder, with the renderer's mesh cache (no
    // device: meshes need none until they are drawn).
    const fs::path previous = fs::current_path();
    // LoadDefinitions is given no path, so the folder must be set before it runs.
    fs::current_path(kData);
    {
        InitGlobalSettings();
        LogCapture log;
        NGraphics::CGraphics graphics;
        g_pGraphics = &graphics;
        {
            CObjectFactory factory;
            // Must come before LoadDefinitions, which needs the reader to turn the mesh elements
            // into components.
            NGraphics::RegisterMeshComponentReader(factory.GetDefinitionReader());
            ASSERT_TRUE(factory.LoadDefinitions());
            int withMesh = 0;
            for (std::size_t i = 0; i < factory.GetDefinitionCount(); ++i)
            {
                const NObject::CGameObject* prototype = factory.GetDefinition(int32_t(i));
                // The cast gives null both for a definition without a graphics component and for
                // one of another kind, so neither is counted.
                const auto* mesh = dynamic_cast<const NObject::CMeshComponent*>(
                    prototype->Get<NObject::CGraphicsComponent>());
                if (mesh)
                {
                    EXPECT_TRUE(mesh->GetMesh()) << prototype->GetName();
                    ++withMesh;
                }
            }
            EXPECT_GT(withMesh, 20);
            EXPECT_EQ(log.Count("MeshComponent"), 0);
            EXPECT_EQ(log.Count("load mesh"), 0);
        }
        // The factory and its prototypes went with the inner block, while the renderer was still
        // reachable. The pointer is cleared before graphics itself goes, so it never dangles.
        g_pGraphics = nullptr;
    }
    fs::current_path(previous);
}
