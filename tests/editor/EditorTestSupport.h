#pragma once
// The editor's tests' world: the levels' test world (the renderer on a hidden window, the
// game's definitions, physics, the AI engine, the level manager) with one editor, whose host
// is the test's, so that the tests press its keys.

#include "editor/Editor.h"
#include "game/LevelTestSupport.h"
#include "platform/Keys.h"

#include <cstring>

namespace KovTest
{
// The levels' host with a modal window the test opens and closes.
class CEditorTestHost : public CTestLevelHost
{
public:
    bool IsModalWindowShown() const override { return Modal; }
    bool Modal = false;
};

class EditorTest : public LevelTest
{
protected:
    void SetUp() override
    {
        LevelTest::SetUp();
        if (!Graphics)
        {
            return;
        }
        // A "spawnpoint" object and an object without a transform, which
        // the game's data does not have.
        for (const char* name : {"spawnpoint", "notransform"})
        {
            ASSERT_GE(Factory.LoadDefinitionFile(std::string(KOV_SOURCE_DIR) +
                                                 "/tests/fixtures/editor/" + name + ".xml"),
                      0);
        }
        Editor = std::make_unique<CEditor>();
        Editor->SetHost(&EditorHost);
        g_pEditor = Editor.get();
        g_Settings.bPlayCamera = true;
    }

    void TearDown() override
    {
        if (Editor)
        {
            Editor->Disable();
        }
        g_pEditor = nullptr;
        Editor.reset();
        g_Settings.bPlayCamera = false;
        LevelTest::TearDown();
    }

    // The keys held this frame (and those held the frame before), then one editor frame.
    void EditorFrame(std::initializer_list<int> held, std::initializer_list<int> before = {})
    {
        std::uint8_t now[NKey::kCount] = {};
        std::uint8_t previous[NKey::kCount] = {};
        for (const int key : held)
        {
            now[key] = 0x80;
        }
        for (const int key : before)
        {
            previous[key] = 0x80;
        }
        // Each call moves the current keys to the previous ones.
        EditorHost.Input.SetStateForTest(previous, {});
        EditorHost.Input.SetStateForTest(now, {});
        Editor->Update();
        Factory.PurgeDeadObjects();
    }

    NObject::CGameObject* ObjectById(std::int32_t id) const
    {
        NObject::CGameObject* object = Factory.GetObjectByID(id);
        return object && !object->IsDead() ? object : nullptr;
    }

    CEditorTestHost EditorHost;
    std::unique_ptr<CEditor> Editor;
};
} // namespace KovTest
