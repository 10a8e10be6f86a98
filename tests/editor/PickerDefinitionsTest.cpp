// Every name the editor's object and enemy pickers offer has a shipped definition that reads
// and builds without an error line, so choosing one never logs that it is unknown.

#include "editor/EditorTestSupport.h"
#include "editor/SelectorWindows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace KovTest;

namespace
{
class PickerDefinitionsTest : public EditorTest
{
};

TEST_F(PickerDefinitionsTest, EveryPickerNameHasADefinitionThatLoadsCleanly)
{
    ASSERT_EQ(RealErrors(), 0) << FirstError();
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
