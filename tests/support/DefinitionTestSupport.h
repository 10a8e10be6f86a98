#pragma once
// Object definitions read from small documents, for the tests of every folder whose
// components have definition readers: the document around some component elements, the
// slots a prototype fills, and a table of cases, each with what it yields and logs. The
// fixture's factory has only the object folder's readers; a test registers the others it
// reads.

#include "object/DefinitionReader.h"
#include "support/ObjectTestSupport.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace KovTest
{
inline std::string Definition(const std::string& name, const std::string& components)
{
    return "<ObjectDefinition><Name>" + name + "</Name><Components>" + components +
           "</Components></ObjectDefinition>";
}

// The slots of the object that hold a component.
inline std::set<int> Slots(const NObject::CGameObject& object)
{
    std::set<int> slots;
    for (int slot = 0; slot < NObject::COMPONENT_COUNT; ++slot)
    {
        if (object.HasComponent(slot))
        {
            slots.insert(slot);
        }
    }
    return slots;
}

struct SDefinitionCase
{
    const char* what;
    std::string text;
    bool loads;
    std::set<int> slots;
    const char* logged; // nullptr: nothing may be logged
};

class DefinitionTest : public FactoryTest
{
protected:
    // The prototype of the document, read from a file of the temporary folder.
    NObject::ObjectPtr Read(const std::string& text)
    {
        return Factory.GetDefinitionReader().ReadObjectDefinition(
            Folder.Write("def.xml", text).string());
    }

    // Each case read afresh: whether it loads, the slots it fills and what it logs.
    void ExpectCases(const std::vector<SDefinitionCase>& cases)
    {
        for (const SDefinitionCase& c : cases)
        {
            SCOPED_TRACE(c.what);
            Logs.Clear();
            NObject::ObjectPtr prototype = Read(c.text);
            ASSERT_EQ(prototype != nullptr, c.loads);
            if (prototype)
            {
                EXPECT_EQ(Slots(*prototype), c.slots);
            }
            if (c.logged)
            {
                EXPECT_TRUE(Logs.Contains(c.logged));
            }
            else
            {
                EXPECT_EQ(Logs.ErrorCount(), 0);
            }
        }
    }

    CTempFolder Folder;
};
} // namespace KovTest
