// The editor's popup menus read from "Game Data/UI Definitions": which files count as menus,
// the later of two files with one name winning, entries, separators, submenus and the
// responses found by name; and the reader on documents alone.

#include "support/UITestSupport.h"

#include "interface/MenuControl.h"
#include "interface/MenuDefinition.h"
#include "interface/MenuItemControl.h"

#include <tinyxml.h>

#include <gtest/gtest.h>

namespace
{
namespace fs = std::filesystem;

// The text of a_editor.xml. Its items take three shapes: a caption with a response, an empty Item
// that becomes a separator, and a caption over a nested Menu. The tests reach them by position (0,
// 1, 2), and the order of the two Response names is checked too, so reordering them breaks the
// expectations below.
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

class MenuDefinitionTest : public KovTest::UIRendererTest
{
protected:
    // The game's definitions, but menu files of the test's own.
    void LinkGameData() override
    {
        const fs::path source = fs::path(KOV_SOURCE_DIR) / "data" / "Game Data";
        fs::create_directory(Folder.Path() / "Game Data");
        for (const fs::directory_entry& entry : fs::directory_iterator(source))
        {
            // This folder must stay out of the links: with it linked, the writes below would go
            // through the link into the source tree.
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
        // The type is matched whatever its case. If MENUCONTROL were refused, the one-entry menu
        // of B_Picked.XML would stay and the test's count of two entries would fail.
        Folder.Write(folder + "c_again.xml",
                     "<Control><Type>MENUCONTROL</Type><Name>ObjectPickedMenu</Name>"
                     "<Item><Caption>Copy</Caption></Item><Item><Caption>Move</Caption></Item>"
                     "</Control>");
        // None of these is a menu.
        Folder.Write(folder + "d_lower_root.xml",
                     "<control><Type>MenuControl</Type><Name>Lower</Name></control>");
        Folder.Write(folder + "e_list.xml",
                     "<Control><Type>ListControl</Type><Name>List</Name></Control>");
        // No Name element at all; an empty one would pass the reader, as the case table at the end
        // shows.
        Folder.Write(folder + "f_no_name.xml", "<Control><Type>MenuControl</Type></Control>");
        // Cut off inside a closing tag: a file that does not parse must not stop the others from
        // loading.
        Folder.Write(folder + "g_broken.xml", "<Control><Type>MenuControl</Ty");
        Folder.Write(folder + "credits.xml", "<Credits><Heading>KOV</Heading></Credits>");
        // The text alone would make a valid menu; only the extension keeps it out.
        Folder.Write(folder + "notes.txt",
                     "<Control><Type>MenuControl</Type><Name>Txt</Name></Control>");
    }

    // A std::map is walked in key order, so the names come out sorted and the comparison does not
    // depend on the order the files were read in.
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

TEST_F(MenuDefinitionTest, OnlyMenuFilesCountAndTheLaterOfOneNameWins)
{
    EXPECT_EQ(Keys(Manager->GetPopupMenus()),
              (std::vector<std::string>{"EditorMainMenu", "ObjectPickedMenu"}));
    const NInterface::CMenuControl* picked = Manager->GetPopupMenus().at("ObjectPickedMenu");
    ASSERT_NE(picked, nullptr);
    ASSERT_EQ(picked->Items.size(), 2u);
    EXPECT_EQ(picked->Items[0]->Caption, "Copy");
    // On a menu, Submenu is a number: 0 here at the top level, 1 for the menu nested under
    // "Place". On an entry, the member of the same name is the pointer to the nested menu.
    EXPECT_EQ(picked->Submenu, 0);
    // Opened by name at the pointer.
    Manager->OpenPopup("ObjectPickedMenu", nullptr);
    EXPECT_TRUE(picked->Open);
    // "Lower" was refused at loading, so there is nothing to open, yet asking for it still closes
    // the open menu.
    Manager->OpenPopup("Lower", nullptr);
    EXPECT_FALSE(picked->Open);
}

TEST_F(MenuDefinitionTest, EntriesSeparatorsSubmenusAndResponsesByName)
{
    // Both lists are captured by reference, and the responses write to the second one after
    // loading, so they must outlive every call to a response.
    std::vector<std::string> asked;
    std::vector<std::string> ran;
    const auto menus = NInterface::LoadMenuDefinitions(
        [&](const std::string& name) -> NInterface::MenuResponse
        {
            asked.push_back(name);
            if (name != "SaveEditorLevel")
            {
                // An empty response is how the lookup reports an unknown command; the entry keeps
                // its caption and its Response tests false.
                return {};
            }
            return [&](const std::string& caption, NObject::CGameObject*)
            { ran.push_back(caption); };
        });
    ASSERT_EQ(menus.count("EditorMainMenu"), 1u);
    const NInterface::CMenuControl* menu = menus.at("EditorMainMenu");
    ASSERT_EQ(menu->Items.size(), 3u);
    const NInterface::CMenuItemControl* save = menu->Items[0];
    EXPECT_EQ(save->Kind, NInterface::CMenuItemControl::KIND_ENTRY);
    EXPECT_EQ(save->Caption, "Save level");
    EXPECT_EQ(save->Submenu, nullptr);
    ASSERT_TRUE(save->Response);
    save->Response(save->Caption, nullptr);
    EXPECT_EQ(ran, std::vector<std::string>{"Save level"});
    EXPECT_EQ(menu->Items[1]->Kind, NInterface::CMenuItemControl::KIND_SEPARATOR);
    const NInterface::CMenuItemControl* place = menu->Items[2];
    EXPECT_FALSE(place->Response);
    ASSERT_NE(place->Submenu, nullptr);
    EXPECT_EQ(place->Submenu->Submenu, 1);
    ASSERT_EQ(place->Submenu->Items.size(), 1u);
    // A command the table does not know: shown, but it does nothing.
    EXPECT_EQ(place->Submenu->Items[0]->Caption, "Spawn point");
    EXPECT_FALSE(place->Submenu->Items[0]->Response);
    // One lookup per Response element, in document order and down into submenus. The separator,
    // "Place" and the entries of ObjectPickedMenu have no such element and cause none.
    EXPECT_EQ(asked, (std::vector<std::string>{"SaveEditorLevel", "NoSuchCommand"}));
}

TEST(MenuDefinitionReader, ReadsTheDocumentAndBoundsTheNesting)
{
    struct SCase
    {
        const char* xml;
        bool menu;
        const char* name;
    };
    // In the third row the first Type decides, so the later menucontrol does not help, and the
    // name stays empty although Name came first. The last row has no root element, so the reader
    // gets a null pointer and must return false.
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
        EXPECT_EQ(NInterface::ParseMenuDefinition(document.RootElement(), definition), c.menu);
        EXPECT_EQ(definition.Name, c.name);
    }

    // Submenus nested without end stop at the depth limit.
    std::string deep = "<Control><Type>MenuControl</Type><Name>Deep</Name>";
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
    // Nesting that is too deep is cut, not refused: the reader still returns true.
    ASSERT_TRUE(NInterface::ParseMenuDefinition(document.RootElement(), definition));
    int depth = 0;
    // Follows the first entry of each level and counts the levels. An empty list ends the walk, as
    // does an entry without a submenu: a menu with one plain entry gives 1. Without a limit this
    // document would give 100, so the check means something only while kMaxMenuDepth is below
    // that.
    for (const std::vector<NInterface::SMenuItemDefinition>* items = &definition.Items;
         !items->empty(); items = &items->front().Submenu)
    {
        ++depth;
        if (!items->front().HasSubmenu)
        {
            break;
        }
    }
    EXPECT_EQ(depth, NInterface::kMaxMenuDepth);
}
} // namespace
