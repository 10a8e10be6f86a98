// Every name the editor's object and enemy pickers offer has a shipped definition that reads
// and builds without an error line, so choosing one never logs that it is unknown.

#include "editor/EditorTestSupport.h"
#include "editor/SelectorWindows.h"
#include "platform/Paths.h"
#include "sound/SoundEngine.h"
#include "support/FakeSoundSystem.h"

#include <filesystem>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace KovTest;
using namespace NInterface;

namespace
{
class PickerDefinitionsTest : public EditorTest
{
};

TEST_F(PickerDefinitionsTest, EveryPickerNameHasADefinitionThatLoadsCleanly)
{
    ASSERT_EQ(RealErrors(), 0) << FirstError();
    // The test world's sound system is a fake that knows no files: teach it the shipped
    // effects, so that a definition naming a sound that is not shipped still fails.
    auto* sounds = static_cast<CFakeSoundSystem*>(Sound->GetSystem());
    for (const auto& file : std::filesystem::directory_iterator(
             std::filesystem::path(KOV_SOURCE_DIR) / "data" / "Assets" / "Sounds" / "Effects"))
    {
        sounds->AddFile(NPlatform::ResolvePath(std::string(CSoundEngine::kEffectsFolder) +
                                               file.path().filename().string())
                            .string(),
                        300);
    }
    std::vector<std::string> names = CObjectSelectorWindow::Names();
    names.insert(names.end(), CEnemySelectorWindow::Names().begin(),
                 CEnemySelectorWindow::Names().end());
    const std::string folder = std::string(KOV_SOURCE_DIR) + "/data/Game Data/Object Definitions/";
    for (const std::string& name : names)
    {
        SCOPED_TRACE(name);
        EXPECT_TRUE(Factory.GetDefinitionReader().ReadObjectDefinition(folder + name + ".xml"));
        EXPECT_TRUE(Factory.GetPrototype(name));
        EXPECT_TRUE(Factory.CreateObject(name));
        EXPECT_EQ(RealErrors(), 0) << FirstError();
    }
}
} // namespace
