// The menu definition files: which files make menus, their entries, separators, submenus and
// responses, and which of two menus of the same name is kept.

#include "interface/MenuDefinitions.h"
#include "interface/MenuControl.h"
#include "interface/MenuItemControl.h"
#include "support/TempFolder.h"
#include "support/UITestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using NInterface::CMenuControl;
using NInterface::CMenuItemControl;

namespace
{
// Builds small XML menu files in a temporary folder, loads the whole folder and checks the
// returned map of menus by name. MenuFile makes the text of one definition, and the fixture's Load
// hands the loader a lookup from response names to callables. Those callables append to Called,
// which lets a test see which responses ran. Files have to be written before Load, and a menu's
// responses may be called only while the fixture lives, because they capture it.
std::string MenuFile(const std::string& root, const std::string& type, const std::string& name,
                     const std::string& items)
{
    // The items go in as raw markup without escaping, so callers pass whole Item elements.
    return "<?xml version=\"1.0\" ?>\n<" + root + "><Type>" + type + "</Type><Name>" + name +
           "</Name>" + items + "</" + root + ">\n";
}

class MenuDefinitionsTest : public KovTest::UITreeTest
{
protected:
    std::map<std::string, CMenuControl*> Load()
    {
        return NInterface::LoadMenuDefinitions(
            [this](const std::string& name) -> NInterface::MenuResponse
            {
                // The comparison is exact, so "known" falls through to the empty response, which
                // tests as false.
                if (name != "Known")
                {
                    return {};
                }
                // Records the caption the caller passes in, not one read from the menu.
                return [this](const std::string& caption, NObject::CGameObject*)
                { Called.push_back(caption); };
            },
            (Folder.Path() / "").string());
    }

    KovTest::CTempFolder Folder;
    std::vector<std::string> Called;
};
} // namespace

TEST_F(MenuDefinitionsTest, OnlyControlRootsOfTheMenuTypeMakeMenus)
{
    const std::string item = "<Item><Caption>A</Caption></Item>";
    // Only this file and the next make menus: the extension and the Type value may differ in case,
    // while the root element's name may not.
    Folder.Write("a.xml", MenuFile("Control", "MenuControl", "Mixed", item));
    Folder.Write("b.XML", MenuFile("Control", "menucontrol", "Lower", item));
    Folder.Write("c.xml", MenuFile("control", "menucontrol", "LowerRoot", item));
    Folder.Write("d.xml", MenuFile("Control", "WindowControl", "Window", item));
    // The right root and type, but no Name to file the menu under.
    Folder.Write("e.xml", "<?xml version=\"1.0\" ?>\n<Control><Type>MenuControl</Type></Control>");
    // Cut off inside Name: the broken file adds no menu and the others still load.
    Folder.Write("f.xml", "<Control><Type>MenuControl</Type><Name>Broken");
    Folder.Write("g.txt", MenuFile("Control", "MenuControl", "NotXml", item));
    const auto menus = Load();
    std::vector<std::string> names;
    for (const auto& [name, menu] : menus)
    {
        names.push_back(name);
        EXPECT_EQ(menu->Submenu, 0);
    }
    // The map iterates in key order, so "Lower" from b.XML comes before "Mixed" from a.xml.
    EXPECT_EQ(names, (std::vector<std::string>{"Lower", "Mixed"}));
}

TEST_F(MenuDefinitionsTest, EntriesSeparatorsSubmenusAndResponses)
{
    Folder.Write("menu.xml",
                 MenuFile("Control", "MenuControl", "Main",
                          "<Item><Caption>First</Caption><Response>Known</Response></Item>"
                          "<Item/>"
                          "<Item><Caption>Unknown</Caption><Response>known</Response></Item>"
                          "<Item><Caption>More</Caption><Response>Known</Response><Menu>"
                          "<Item><Caption>Inner</Caption><Response>Known</Response></Item>"
                          "</Menu></Item>"));
    const auto menus = Load();
    ASSERT_EQ(menus.count("Main"), 1u);
    const CMenuControl& menu = *menus.at("Main");
    // The empty Item counts as an entry, giving four; the assertion also guards the indexing
    // below.
    ASSERT_EQ(menu.Items.size(), 4u);
    EXPECT_EQ(menu.Items[0]->Caption, "First");
    EXPECT_TRUE(menu.Items[0]->Response);
    EXPECT_EQ(menu.Items[1]->Kind, CMenuItemControl::KIND_SEPARATOR);
    // A name differing only in case finds no command.
    EXPECT_EQ(menu.Items[2]->Caption, "Unknown");
    EXPECT_FALSE(menu.Items[2]->Response);
    // One entry can carry both a response of its own and a submenu.
    const CMenuItemControl& more = *menu.Items[3];
    ASSERT_TRUE(more.Submenu);
    EXPECT_EQ(more.Submenu->Submenu, 1);
    ASSERT_EQ(more.Submenu->Items.size(), 1u);
    EXPECT_EQ(more.Submenu->Items[0]->Caption, "Inner");
    more.Response("More", nullptr);
    more.Submenu->Items[0]->Response("Inner", nullptr);
    EXPECT_EQ(Called, (std::vector<std::string>{"More", "Inner"}));
}

TEST_F(MenuDefinitionsTest, OfTwoMenusOfOneNameTheLaterFileInNameOrderWins)
{
    // Ignoring case, a.xml sorts before B.xml, so "Second" is kept. Plain byte order (B is 0x42, a
    // is 0x61) or the order of writing would leave "First".
    Folder.Write("B.xml", MenuFile("Control", "MenuControl", "Same",
                                   "<Item><Caption>Second</Caption></Item>"));
    Folder.Write("a.xml", MenuFile("Control", "MenuControl", "Same",
                                   "<Item><Caption>First</Caption></Item>"));
    const auto menus = Load();
    ASSERT_EQ(menus.count("Same"), 1u);
    // One entry, not two: the later menu replaces the earlier and their items aren't merged.
    ASSERT_EQ(menus.at("Same")->Items.size(), 1u);
    EXPECT_EQ(menus.at("Same")->Items[0]->Caption, "Second");
}

TEST_F(MenuDefinitionsTest, AMissingFolderGivesNoMenus)
{
    EXPECT_TRUE(
        NInterface::LoadMenuDefinitions({}, (Folder.Path() / "none" / "").string()).empty());
}
