// The level editor in the real game, as a level designer works it, with real key and mouse
// events only: the console's "editor" switches it on, a click on the wall ahead picks it,
// Space held with four presses of the Right arrow moves it two units, "createobject" adds a
// crate at the camera, which is picked and moved aside the same way, "save" writes the
// level under a new name and F2 plays it. The game
// is quit and started again; the saved level loads with the wall and the crate where they
// were left, and saved once more it writes the same objects, lights and spawn point.

#include "support/ConsoleE2e.h"
#include "support/KovE2e.h"

#include <tinyxml.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

using namespace std::chrono_literals;

namespace
{
constexpr const char* kTitle = "Pallidor";
constexpr int kWidth = 1280, kHeight = 800;
constexpr const char* kLevelFolder = "Game Data/Level Definitions/";
// The editor's menu opened at (640, 20): the row of its "Add" entry, a point inside the
// submenu beside it, and the submenu's "Textured Quad..." row.
constexpr int kAddEntryY = 100;
constexpr int kSubmenuX = 900;
constexpr int kQuadEntryY = 166;

std::string Vector(const char* name, int x, int y, int z)
{
    return std::string("<") + name + "><x value=\"" + std::to_string(x) + "\"/><y value=\"" +
           std::to_string(y) + "\"/><z value=\"" + std::to_string(z) + "\"/></" + name + ">";
}

// A floor, and a wall across the view of the player standing at the spawn point.
std::string EditLevel()
{
    return "<?xml version=\"1.0\" ?>\n<Level>\n<LevelName>EditCheck</LevelName>\n"
           "<SpawnPoint><Type>Player</Type>" +
           Vector("Position", 0, 3, -10) + Vector("Facing", 0, 0, 1) +
           "</SpawnPoint>\n<Object><Type>floor</Type>" + Vector("Position", 0, -3, 10) +
           "</Object>\n<Object><Type>wall</Type>" + Vector("Position", 0, 2, 12) +
           "</Object>\n</Level>\n";
}

struct SSavedObject
{
    std::string type;
    float x = 0, y = 0, z = 0;
};

std::vector<SSavedObject> SavedObjects(const std::string& text)
{
    TiXmlDocument document;
    document.Parse(text.c_str());
    std::vector<SSavedObject> objects;
    const TiXmlElement* root = document.FirstChildElement("Level");
    for (const TiXmlElement* object = root ? root->FirstChildElement("Object") : nullptr; object;
         object = object->NextSiblingElement("Object"))
    {
        SSavedObject saved;
        const TiXmlElement* type = object->FirstChildElement("Type");
        saved.type = type && type->GetText() ? type->GetText() : "";
        if (const TiXmlElement* position = object->FirstChildElement("Position"))
        {
            position->FirstChildElement("x")->QueryFloatAttribute("value", &saved.x);
            position->FirstChildElement("y")->QueryFloatAttribute("value", &saved.y);
            position->FirstChildElement("z")->QueryFloatAttribute("value", &saved.z);
        }
        objects.push_back(saved);
    }
    return objects;
}

// Each element of that name under the root, printed.
std::vector<std::string> Elements(const std::string& text, const char* name)
{
    TiXmlDocument document;
    document.Parse(text.c_str());
    std::vector<std::string> elements;
    const TiXmlElement* root = document.FirstChildElement("Level");
    for (const TiXmlElement* element = root ? root->FirstChildElement(name) : nullptr; element;
         element = element->NextSiblingElement(name))
    {
        TiXmlPrinter printer;
        element->Accept(&printer);
        elements.push_back(printer.CStr());
    }
    return elements;
}

class EditorE2eTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(Display.Start(kWidth, kHeight)); }

    // The game on its test scene with the local player playing, the console log read back.
    void StartGame(const std::vector<std::string>& extra = {})
    {
        std::vector<std::string> environment{"KOV_TEST_SCENE=1", "KOV_TEST_PLAYER=1",
                                             "KOV_CONSOLE_LOG=" + ConsoleLog};
        environment.insert(environment.end(), extra.begin(), extra.end());
        Game = std::make_unique<KovE2e::CGameProcess>();
        ++Runs;
        ConsoleLog = (Folder / ("console" + std::to_string(Runs) + ".txt")).string();
        environment[2] = "KOV_CONSOLE_LOG=" + ConsoleLog;
        ASSERT_TRUE(Game->Start(Display, Folder, environment));
        const auto window = KovE2e::WaitForWindow(Display, kTitle, 60s);
        ASSERT_TRUE(window) << Game->Stderr();
        Window = window->id;
        Console = std::make_unique<KovE2e::CConsoleDriver>(Display, Window, ConsoleLog);
        ASSERT_TRUE(Console->WaitFor("Test scene: the local player is playing", 60s))
            << Game->Stderr() << Console->Text();
        ASSERT_TRUE(Run("xdotool windowfocus " + std::to_string(Window)));
    }

    // The game with the editor's pointer on, the check level loaded and the editor on; false
    // when the editor did not say so.
    bool EditTheCheckLevel()
    {
        Folder.WriteFile(std::string(kLevelFolder) + "EditCheck.xml", EditLevel());
        StartGame({"KOV_TEST_EDITOR_POINTER=1"});
        Console_({"loadlevel EditCheck"});
        // The player lands on the floor before the editor takes the camera.
        std::this_thread::sleep_for(2s);
        Console_({"editor"});
        return Console->WaitFor(": Editor enabled\n", 30s);
    }

    void QuitGame()
    {
        ASSERT_TRUE(KovE2e::SendCloseRequest(Display, Window));
        EXPECT_EQ(Game->WaitForExit(60s), 0) << Game->Stderr();
    }

    bool Run(const std::string& command)
    {
        int status = 0;
        KovE2e::RunOnDisplay(Display, command, &status);
        return status == 0;
    }

    // A key held long enough for a frame to see it, then let go.
    bool Press(const std::string& key)
    {
        return Run("xdotool keydown " + key) && (std::this_thread::sleep_for(250ms), true) &&
               Run("xdotool keyup " + key) && (std::this_thread::sleep_for(250ms), true);
    }

    // The console opened, the lines entered and echoed, the console closed.
    void Console_(const std::vector<std::string>& lines)
    {
        ASSERT_TRUE(Console->Open());
        for (const std::string& line : lines)
        {
            ASSERT_TRUE(Console->Enter(line)) << Console->Text();
        }
        ASSERT_TRUE(KovE2e::SendKeys(Display, Window, {"grave"}));
        std::this_thread::sleep_for(500ms);
    }

    // The editor shows the pointer at the top middle of the screen; the mouse moves it (by
    // relative motion, as the game reads it) a little way down, onto the wall.
    bool PointAtTheWall()
    {
        std::this_thread::sleep_for(500ms);
        return Run("xdotool mousemove_relative -- 0 150") &&
               (std::this_thread::sleep_for(500ms), true);
    }

    // A left click held across frames, and the console's answer to it.
    bool ClickAndWaitFor(const std::string& answer)
    {
        const std::size_t before = Count(answer);
        return Run("xdotool mousedown 1") && (std::this_thread::sleep_for(250ms), true) &&
               Run("xdotool mouseup 1") &&
               KovE2e::WaitUntil([&] { return Count(answer) > before; }, 30s);
    }

    // The game's pointer as the editor last reported it (KOV_TEST_EDITOR_POINTER).
    std::optional<std::pair<int, int>> Pointer() const
    {
        const std::string text = Game->Stderr();
        const std::string tag = "Editor test: pointer ";
        const std::size_t at = text.rfind(tag);
        if (at == std::string::npos)
        {
            return std::nullopt;
        }
        int x = 0, y = 0;
        if (std::sscanf(text.c_str() + at + tag.size(), "%d %d", &x, &y) != 2)
        {
            return std::nullopt;
        }
        return std::make_pair(x, y);
    }

    // Moves the mouse by relative motion until the game's pointer stands on the point.
    bool MoveTo(int x, int y)
    {
        for (int attempt = 0; attempt < 10; ++attempt)
        {
            // Settled: the same report for a quarter of a second.
            std::optional<std::pair<int, int>> now = Pointer();
            KovE2e::WaitUntil(
                [&]
                {
                    std::this_thread::sleep_for(250ms);
                    const auto later = Pointer();
                    const bool settled = later == now;
                    now = later;
                    return settled;
                },
                20s);
            if (!now)
            {
                return false;
            }
            const int dx = x - now->first, dy = y - now->second;
            if (std::abs(dx) <= 1 && std::abs(dy) <= 1)
            {
                return true;
            }
            if (!Run("xdotool mousemove_relative -- " + std::to_string(dx) + " " +
                     std::to_string(dy)))
            {
                return false;
            }
            KovE2e::WaitUntil([&] { return Pointer() != now; }, 20s);
        }
        ADD_FAILURE() << "the pointer did not reach " << x << ", " << y;
        return false;
    }

    // The game's screenshot of that number, taken by holding Print Screen until it is whole.
    KovE2e::SImage Shot(int number)
    {
        const KovE2e::SImage image = KovE2e::ShootNumbered(Display, Folder, Window, number, 30s);
        EXPECT_TRUE(image.HasSize(kWidth, kHeight)) << "screenshot " << number;
        if (std::getenv("KOV_E2E_KEEP"))
        {
            std::error_code error;
            std::filesystem::create_directories("/tmp/kov-editor-shots", error);
            std::filesystem::copy_file(
                Folder / ("Screenshots/Kov_Screenshot_" + std::to_string(number) + ".png"),
                "/tmp/kov-editor-shots/" +
                    std::string(testing::UnitTest::GetInstance()->current_test_info()->name()) +
                    "_" + std::to_string(number) + ".png",
                std::filesystem::copy_options::overwrite_existing, error);
        }
        return image;
    }

    // The mean brightness (0 to 255) of the picture's pixels in the rectangle.
    static double Brightness(const KovE2e::SImage& image, int left, int top, int right, int bottom)
    {
        double sum = 0.0;
        int count = 0;
        for (int y = top; y < bottom; ++y)
        {
            for (int x = left; x < right; ++x)
            {
                const std::uint8_t* pixel = image.At(x, y);
                sum += (pixel[0] + pixel[1] + pixel[2]) / 3.0;
                ++count;
            }
        }
        return count ? sum / count : 0.0;
    }

    bool Click(int button = 1)
    {
        const std::string b = std::to_string(button);
        return Run("xdotool mousedown " + b) && (std::this_thread::sleep_for(250ms), true) &&
               Run("xdotool mouseup " + b) && (std::this_thread::sleep_for(250ms), true);
    }

    std::size_t Count(const std::string& part) const
    {
        const std::string text = Console->Text();
        std::size_t count = 0;
        for (std::size_t at = text.find(part); at != std::string::npos;
             at = text.find(part, at + 1))
        {
            ++count;
        }
        return count;
    }

    KovE2e::CVirtualDisplay Display;
    KovE2e::CGameFolder Folder;
    std::unique_ptr<KovE2e::CGameProcess> Game;
    std::unique_ptr<KovE2e::CConsoleDriver> Console;
    std::string ConsoleLog;
    unsigned long Window = 0;
    int Runs = 0;
};
} // namespace

TEST_F(EditorE2eTest, ALevelEditedMovedAndSavedLoadsBackWhereItWasLeft)
{
    Folder.WriteFile(std::string(kLevelFolder) + "EditCheck.xml", EditLevel());
    StartGame();
    Console_({"loadlevel EditCheck"});
    // The player lands on the floor before the editor takes the camera.
    std::this_thread::sleep_for(2s);
    Console_({"editor"});
    ASSERT_TRUE(Console->WaitFor(": Editor enabled\n", 30s)) << Console->Text();

    ASSERT_TRUE(PointAtTheWall());
    ASSERT_TRUE(ClickAndWaitFor(": Selected: wall")) << Console->Text();
    // With Space held each press moves the selection half a unit, once.
    ASSERT_TRUE(Run("xdotool keydown space"));
    std::this_thread::sleep_for(250ms);
    for (int i = 0; i < 4; ++i)
    {
        ASSERT_TRUE(Press("Right"));
    }
    ASSERT_TRUE(Run("xdotool keyup space"));
    std::this_thread::sleep_for(250ms);

    // A crate at the camera; picked (the camera stands inside it) and moved four units to
    // the left, out of the view and off the spawn point.
    Console_({"createobject crate"});
    ASSERT_TRUE(ClickAndWaitFor(": Selected: crate")) << Console->Text();
    ASSERT_TRUE(Run("xdotool keydown space"));
    std::this_thread::sleep_for(250ms);
    for (int i = 0; i < 8; ++i)
    {
        ASSERT_TRUE(Press("Left"));
    }
    ASSERT_TRUE(Run("xdotool keyup space"));
    std::this_thread::sleep_for(250ms);
    // The editor as the designer sees it: the selection outlined, the read-outs.
    ASSERT_TRUE(KovE2e::SendKeys(Display, Window, {"Print"}));
    ASSERT_TRUE(KovE2e::WaitForFile(Folder / "Screenshots/Kov_Screenshot_1.png", 30s,
                                    [](const std::string& png) {
                                        return png.size() > 12 &&
                                               png.compare(png.size() - 8, 4, "IEND") == 0;
                                    }));
    Console_({"save EditedLevel"});
    const auto saved = Folder / (std::string(kLevelFolder) + "EditedLevel.xml");
    ASSERT_TRUE(KovE2e::WaitForFile(saved, 30s,
                                    [](const std::string& text)
                                    { return text.find("</Level>") != std::string::npos; }))
        << Console->Text();
    const std::string edited = Folder.ReadFile(std::string(kLevelFolder) + "EditedLevel.xml");
    const std::vector<SSavedObject> objects = SavedObjects(edited);
    ASSERT_EQ(objects.size(), 3u) << edited;
    EXPECT_EQ(objects[0].type, "floor");
    EXPECT_EQ(objects[1].type, "wall");
    EXPECT_FLOAT_EQ(objects[1].x, 2.0f) << edited;
    EXPECT_FLOAT_EQ(objects[1].y, 2.0f);
    EXPECT_FLOAT_EQ(objects[1].z, 12.0f);
    EXPECT_EQ(objects[2].type, "crate");
    // At the camera, each coordinate truncated to a whole number, then four units left.
    EXPECT_EQ(objects[2].x, -4.0f) << edited;
    EXPECT_EQ(objects[2].y, float(int(objects[2].y)));
    EXPECT_EQ(objects[2].z, float(int(objects[2].z)));
    EXPECT_LT(objects[2].z, 0.0f) << edited;

    // F2 saves the level as Temp and plays it: the editor goes off.
    ASSERT_TRUE(Press("F2"));
    ASSERT_TRUE(Console->WaitFor(": Editor disabled\n", 30s)) << Console->Text();
    EXPECT_TRUE(Folder.Exists(std::string(kLevelFolder) + "Temp.xml"));
    QuitGame();

    // Started again, the saved level loads with everything where it was left.
    StartGame();
    Console_({"loadlevel EditedLevel"});
    std::this_thread::sleep_for(2s);
    Console_({"editor"});
    ASSERT_TRUE(Console->WaitFor(": Editor enabled\n", 30s)) << Console->Text();
    // The wall moved two units to the right is still under the pointer.
    ASSERT_TRUE(PointAtTheWall());
    ASSERT_TRUE(ClickAndWaitFor(": Selected: wall")) << Console->Text();
    Console_({"save Resaved"});
    const std::string resavedPath = std::string(kLevelFolder) + "Resaved.xml";
    ASSERT_TRUE(KovE2e::WaitForFile(Folder / resavedPath, 30s,
                                    [](const std::string& text)
                                    { return text.find("</Level>") != std::string::npos; }));
    // The same elements (the first save had the new crate after the markers' elements).
    const std::string resaved = Folder.ReadFile(resavedPath);
    for (const char* element : {"Object", "Light", "SpawnPoint", "DeathSphere"})
    {
        EXPECT_EQ(Elements(resaved, element), Elements(edited, element)) << element;
    }
    QuitGame();
    const std::string errors = Folder.ReadFile("Errors.txt");
    EXPECT_EQ(errors.find("Could not be saved"), std::string::npos) << errors;
}

// The editor's "Save Level As..." as a designer uses it: a middle click on empty space opens
// the editor's menu, a click on the entry opens the dialog, a click in its box clears the
// prompt, the name is typed (with a space, which the save drops, and a "c", which must not
// copy the selection while the box has the keyboard) and SAVE writes the level.
TEST_F(EditorE2eTest, TheSaveAsDialogWritesTheLevelUnderTheTypedName)
{
    ASSERT_TRUE(EditTheCheckLevel()) << Console->Text();
    ASSERT_TRUE(PointAtTheWall());
    ASSERT_TRUE(ClickAndWaitFor(": Selected: wall")) << Console->Text();

    // The sky above the wall is empty space: the editor's own menu opens there, downwards.
    ASSERT_TRUE(MoveTo(kWidth / 2, 20)) << Game->Stderr();
    ASSERT_TRUE(Click(2));
    // "Save Level As..." is the second entry, about 22 pixels high each.
    ASSERT_TRUE(MoveTo(kWidth / 2 + 30, 20 + 36));
    ASSERT_TRUE(Click());
    // The dialog: 300 x 100 pixels in the middle, its box near the top, SAVE at the bottom
    // left.
    const int left = (kWidth - 300) / 2, top = (kHeight - 100) / 2;
    ASSERT_TRUE(MoveTo(kWidth / 2, top + 40));
    ASSERT_TRUE(Click());
    ASSERT_TRUE(Run("xdotool type --delay 120 'Dialog cut'"));
    std::this_thread::sleep_for(500ms);
    // The dialog as the designer sees it, the name typed.
    Shot(1);
    ASSERT_TRUE(MoveTo(left + 30, top + 81));
    ASSERT_TRUE(Click());
    const auto saved = Folder / (std::string(kLevelFolder) + "Dialogcut.xml");
    ASSERT_TRUE(KovE2e::WaitForFile(saved, 30s,
                                    [](const std::string& text)
                                    { return text.find("</Level>") != std::string::npos; }))
        << Console->Text() << Game->Stderr();
    // The floor and the one wall: the "c" typed into the box copied nothing.
    const std::vector<SSavedObject> objects =
        SavedObjects(Folder.ReadFile(std::string(kLevelFolder) + "Dialogcut.xml"));
    ASSERT_EQ(objects.size(), 2u);
    EXPECT_EQ(objects[1].type, "wall");
    QuitGame();
    const std::string errors = Folder.ReadFile("Errors.txt");
    EXPECT_EQ(errors.find("Could not be saved"), std::string::npos) << errors;
}

// The editor's "Textured Quad..." as a designer uses it: the editor's menu on empty space,
// its "Add" entry held until the submenu opens, the entry clicked; the dialog's preview quad
// stands ahead of the camera, a click on the list's first row shows that texture on it at
// once, CREATE puts it into the level and "save" writes it there. Loaded again, the level
// shows the quad with its texture to the player.
TEST_F(EditorE2eTest, TheTexturedQuadDialogAddsAQuadThatTheLevelSaves)
{
    ASSERT_TRUE(EditTheCheckLevel()) << Console->Text();

    // The editor's menu opens downwards from the empty sky; "Add" is its fourth entry, below
    // a separator, and its submenu opens beside it once the pointer has rested there.
    ASSERT_TRUE(MoveTo(kWidth / 2, 20)) << Game->Stderr();
    ASSERT_TRUE(Click(2));
    ASSERT_TRUE(MoveTo(kWidth / 2 + 20, kAddEntryY));
    std::this_thread::sleep_for(1s);
    ASSERT_TRUE(MoveTo(kSubmenuX, kAddEntryY));
    ASSERT_TRUE(MoveTo(kSubmenuX, kQuadEntryY));
    Shot(1);
    ASSERT_TRUE(Click());
    ASSERT_TRUE(Console->WaitFor("Textured quad: pick a texture", 30s)) << Console->Text();

    // The list at (40, 40): its first row is "Tooltip_intro.png".
    ASSERT_TRUE(MoveTo(80, 50));
    ASSERT_TRUE(Click());
    std::this_thread::sleep_for(500ms);
    // The tooltip's dark picture covers the middle of the view, where the wall was.
    const KovE2e::SImage preview = Shot(2);
    EXPECT_LT(Brightness(preview, 420, 200, 860, 260), 80.0);
    // CREATE at the panel's bottom left.
    ASSERT_TRUE(MoveTo(70, 185));
    ASSERT_TRUE(Click());
    ASSERT_TRUE(Console->WaitFor("Textured quad added: texturedquadmedium", 30s))
        << Console->Text();

    Console_({"save QuadLevel"});
    const std::string path = std::string(kLevelFolder) + "QuadLevel.xml";
    ASSERT_TRUE(KovE2e::WaitForFile(Folder / path, 30s,
                                    [](const std::string& text)
                                    { return text.find("</Level>") != std::string::npos; }))
        << Console->Text();
    const std::string saved = Folder.ReadFile(path);
    const std::vector<SSavedObject> objects = SavedObjects(saved);
    ASSERT_EQ(objects.size(), 3u) << saved;
    EXPECT_EQ(objects[2].type, "texturedquadmedium") << saved;
    EXPECT_NE(saved.find("<Texture>tooltip_intro.png</Texture>"), std::string::npos) << saved;
    // Ahead of the player's view, between the spawn point and the wall.
    EXPECT_GT(objects[2].z, -10.0f) << saved;
    EXPECT_LT(objects[2].z, 12.0f) << saved;

    // Played again, the player sees the quad with its texture.
    Console_({"loadlevel QuadLevel"});
    std::this_thread::sleep_for(3s);
    const KovE2e::SImage played = Shot(3);
    EXPECT_LT(Brightness(played, 420, 250, 860, 320), 80.0);
    QuitGame();
    const std::string errors = Folder.ReadFile("Errors.txt");
    EXPECT_EQ(errors.find("Could not be saved"), std::string::npos) << errors;
    EXPECT_EQ(errors.find("tooltip_intro"), std::string::npos) << errors;
}
