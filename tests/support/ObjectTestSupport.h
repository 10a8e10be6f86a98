#pragma once
// Shared pieces of the object and physics tests: a factory published as the game's, with
// its reports captured (support/LogCapture.h), and prototypes assembled in code.

#include "core/GameSettings.h"
#include "core/Globals.h"
#include "object/GameObject.h"
#include "object/GraphicsComponent.h"
#include "object/ObjectFactory.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

namespace KovTest
{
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
