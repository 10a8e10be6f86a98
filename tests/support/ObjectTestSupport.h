#pragma once
// Shared pieces of the object and physics tests: a capture of the error log, a factory
// published as the game's, and prototypes assembled in code.

#include "framework/Console.h"
#include "framework/ErrorLog.h"
#include "framework/GameSettings.h"
#include "framework/Globals.h"
#include "object/GameObject.h"
#include "object/GraphicsComponent.h"
#include "object/ObjectFactory.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

namespace KovTest
{
// Publishes an error log (without its file) and a console, so that reports can be read back.
class LogCapture
{
public:
    LogCapture()
    {
        g_pDebug = &Log_;
        g_pConsole = &Console_;
    }
    ~LogCapture()
    {
        g_pDebug = nullptr;
        g_pConsole = nullptr;
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // Error reports since construction (or the last Clear) that contain the text.
    int Count(const std::string& text) const
    {
        int count = 0;
        for (const std::string& line : Console_.Output())
        {
            if (line.find("ERROR: ") != std::string::npos && line.find(text) != std::string::npos)
            {
                ++count;
            }
        }
        return count;
    }
    bool Contains(const std::string& text) const { return Count(text) > 0; }
    int ErrorCount() const { return Count(""); }
    void Clear() { Console_.Init(); }

private:
    CDebuggingSystem Log_;
    CConsole Console_;
};

// A graphics component that only records what it is told, standing in for the renderer's.
class CFakeGraphics : public NObject::CGraphicsComponent
{
public:
    explicit CFakeGraphics(int32_t kind = GRAPHICS_MESH) : Kind(kind) {}
    KOV_COMPONENT_ALLOC(CFakeGraphics, NMemory::ComponentAlloc<CFakeGraphics>)

    int32_t GetGraphicsType() const override { return Kind; }
    void SetVisible(bool visible) override { Visible = visible; }
    void SetColor(uint32_t color) override { Color = color; }
    void InstallAnimationCallbacks(NObject::CGameObject& object) override
    {
        InstalledFor = object.GetId();
    }

    int32_t Kind;
    bool Visible = false;
    uint32_t Color = 0;
    int32_t InstalledFor = 0;
};

// An object record with the given components, for a prototype.
inline NObject::ObjectPtr MakeObject(const std::string& name,
                                     std::initializer_list<const NObject::IComponent*> components)
{
    NObject::CGameObject assembled;
    assembled.SetName(name);
    for (const NObject::IComponent* component : components)
    {
        assembled.SetComponent(component->Clone());
    }
    return NObject::CGameObject::Clone(assembled);
}

// A factory published as the game's, with error reports captured.
class FactoryTest : public ::testing::Test
{
protected:
    FactoryTest()
    {
        InitGlobalSettings();
        g_pObjectFactory = &Factory;
    }
    ~FactoryTest() override { g_pObjectFactory = nullptr; }

    int32_t AddPrototype(const std::string& name,
                         std::initializer_list<const NObject::IComponent*> components)
    {
        return Factory.AddPrototype(MakeObject(name, components));
    }

    LogCapture Logs;
    CObjectFactory Factory;
};
} // namespace KovTest
