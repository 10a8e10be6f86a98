// The UI manager's popup menus, read at Init from "Game Data/UI Definitions": which files
// count as menus, the later of two files with one name winning, opening one by name; and the
// root checks of the reader on documents alone (MenuDefinitionsTest has the entries).

#include "support/UITestSupport.h"

#include "interface/MenuControl.h"
#include "interface/MenuDefinitionParser.h"
#include "interface/MenuItemControl.h"

#include <tinyxml.h>

#include <gtest/gtest.h>

namespace
{
namespace fs = std::filesystem;

// Three shapes of Item: a caption with a response, an empty element, and an entry holding a nested
// Menu. The tests below only check that the menu is registered under its Name.
constexpr const char* kEditorMenu = R"(<?xml version="1.0" ?>
<Control>
    <Type>MenuControl</Type>
    <Name>EditorMainMenu</Name>
    <Item><Caption>Save level</Caption><Response>SaveEditorLevel</Response></Item>
    <Item/>
    <Item>
        <Caption>Place</Caption>
        <Menu>
            <Item><Caption>Spawn point</Caption><Response>NoSuchCommand</Response></Item>
        </Menu>
    </Item>
</Control>
)";

// LinkGameData has to lay the files out before the manager's Init reads them; the test then looks
// only at the finished map.
class UIManagerPopupMenusTest : public KovTest::UIRendererTest
{
protected:
    // The game's definitions, but menu files of the test's own.
    void LinkGameData() override
    {
        const fs::path source = fs::path(KOV_SOURCE_DIR) / "data" / "Game Data";
        // Must come before the links, because create_symlink does not make missing parent folders.
        fs::create_directory(Folder.Path() / "Game Data");
        for (const fs::directory_entry& entry : fs::directory_iterator(source))
        {
            // Were this folder linked too, the writes below would land in the source tree, and the
            // game's own menus would join the expected names.
            if (entry.path().filename() != "UI Definitions")
            {
                fs::create_symlink(entry.path(),
                                   Folder.Path() / "Game Data" / entry.path().filename());
            }
        }
        const std::string folder = "Game Data/UI Definitions/";
        Folder.Write(folder + "a_editor.xml", kEditorMenu);
        // Read later (listing order), under the same name: this one is the one shown.
        Folder.Write(folder + "B_Picked.XML",
                     "<Control><Type>menucontrol</Type><Name>ObjectPickedMenu</Name>"
                     "<Item><Caption>Delete</Caption></Item></Control>");
        // The type in capitals still has to count, since the test expects this file's entries.
        Folder.Write(folder + "c_again.xml",
                     "<Control><Type>MENUCONTROL</Type><Name>ObjectPickedMenu</Name>"
                     "<Item><Caption>Copy</Caption></Item><Item><Caption>Move</Caption></Item>"
                     "</Control>");
        // None of these is a menu.
        Folder.Write(folder + "d_lower_root.xml",
                     "<control><Type>MenuControl</Type><Name>Lower</Name></control>");
        Folder.Write(folder + "e_list.xml",
                     "<Control><Type>ListControl</Type><Name>List</Name></Control>");
        // A missing Name rules the file out; an empty one does not, as the reader test's second
        // case shows.
        Folder.Write(folder + "f_no_name.xml", "<Control><Type>MenuControl</Type></Control>");
        // Cut off inside a closing tag: Init has to get past it and still deliver the other menus.
        Folder.Write(folder + "g_broken.xml", "<Control><Type>MenuControl</Ty");
        Folder.Write(folder + "credits.xml", "<Credits><Heading>KOV</Heading></Credits>");
        // The content is a valid menu, so only the extension keeps it out.
        Folder.Write(folder + "notes.txt",
                     "<Control><Type>MenuControl</Type><Name>Txt</Name></Control>");
    }

    // The map iterates in key order, so the result is sorted by name whatever order the files were
    // read in.
    static std::vector<std::string>
    Keys(const std::map<std::string, NInterface::CMenuControl*>& map)
    {
        std::vector<std::string> keys;
        for (const auto& [name, menu] : map)
        {
            keys.push_back(name);
        }
        return keys;
    }
};

TEST_F(UIManagerPopupMenusTest, OnlyMenuFilesCountAndTheLaterOfOneNameWins)
{
    EXPECT_EQ(Keys(Manager->GetPopupMenus()),
              (std::vector<std::string>{"EditorMainMenu", "ObjectPickedMenu"}));
    const NInterface::CMenuControl* picked = Manager->GetPopupMenus().at("ObjectPickedMenu");
    ASSERT_NE(picked, nullptr);
    // Two entries mean the later file replaced the earlier menu; merging them would give three.
    ASSERT_EQ(picked->Items.size(), 2u);
    EXPECT_EQ(picked->Items[0]->Caption, "Copy");
    EXPECT_EQ(picked->Submenu, 0);
    // Opened by name at the pointer.
    Manager->OpenPopup("ObjectPickedMenu", nullptr);
    EXPECT_TRUE(picked->Open);
    Manager->OpenPopup("Lower", nullptr);
    // An unknown name opens nothing, yet the menu already open is still closed.
    EXPECT_FALSE(picked->Open);
}

TEST(MenuDefinitionReader, ChecksTheRootAndReadsDeepSubmenus)
{
    struct SCase
    {
        const char* xml;
        bool menu;
        const char* name;
    };
    // In the third case a wrong Type comes before a right one: the first decides.
    const SCase cases[] = {
        {"<Control><Type>MenuControl</Type><Name>M</Name></Control>", true, "M"},
        {"<Control><Type>MenuControl</Type><Name/></Control>", true, ""},
        {"<Control><Name>M</Name><Type>x</Type><Type>menucontrol</Type></Control>", false, ""},
        {"<Control><Type>menucontrol</Type></Control>", false, ""},
        {"<Menu><Type>menucontrol</Type><Name>M</Name></Menu>", false, ""},
        {"", false, ""},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.xml);
        TiXmlDocument document;
        document.Parse(c.xml);
        NInterface::SMenuDefinition definition;
        const TiXmlElement* root = document.RootElement();
        // An empty document has no root, so the null check gives false before anything is
        // dereferenced.
        EXPECT_EQ(root && NInterface::ParseMenuDefinition(*root, definition), c.menu);
        // Checked on refusal too: the third case has the Name "M", but a refused definition must
        // keep its name empty.
        EXPECT_EQ(definition.Name, c.name);
    }

    // Submenus nested deep (the file reader refuses deeper documents) are read whole.
    std::string deep = "<Control><Type>MenuControl</Type><Name>Deep</Name>";
    // Each turn opens an Item and its Menu, so the hundredth Menu stays empty.
    for (int i = 0; i < 100; ++i)
    {
        deep += "<Item><Caption>x</Caption><Menu>";
    }
    for (int i = 0; i < 100; ++i)
    {
        deep += "</Menu></Item>";
    }
    deep += "</Control>";
    TiXmlDocument document;
    document.Parse(deep.c_str());
    NInterface::SMenuDefinition definition;
    ASSERT_NE(document.RootElement(), nullptr);
    ASSERT_TRUE(NInterface::ParseMenuDefinition(*document.RootElement(), definition));
    int depth = 0;
    // Follows the first entry down each level. The hundredth entry's submenu has no items, which
    // ends the walk with depth at 100.
    for (const std::vector<NInterface::SMenuItemDefinition>* items = &definition.Items;
         !items->empty(); items = &items->front().Submenu)
    {
        ++depth;
        // An entry that lost its submenu at level 40 would stop the count at 40.
        if (!items->front().HasSubmenu)
        {
            break;
        }
    }
    EXPECT_EQ(depth, 100);
}
} // namespace
