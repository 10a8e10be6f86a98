// The definition readers of the motion components and the physical properties: a table of
// small documents, what each yields and what it logs, and the values that reach the
// components.

#include "object/TransformComponent.h"
#include "physics/MotionComponent.h"
#include "physics/PhysicalProperties.h"
#include "physics/PhysicsComponentReaders.h"
#include "support/DefinitionTestSupport.h"

#include <gtest/gtest.h>

#include <string>

using namespace NObject;
using KovTest::Definition;

namespace
{
// Shared by two tests, which rely on its numbers: GravityScale 1 and Drag 0.5 are expected back
// from the component in ValuesReachTheComponents.
const char* kMotion = "<MotionComponent><GravityScale value=\"1\"/><Drag value=\"0.5\"/>"
                      "</MotionComponent>";

// Adds the physics readers to the definition reader of the inherited Factory. This happens in the
// constructor, so the readers are in place before a test body reads its first document.
class PhysicsReadersTest : public KovTest::DefinitionTest
{
protected:
    PhysicsReadersTest()
    {
        NObjectReaders::RegisterPhysicsComponentReaders(Factory.GetDefinitionReader());
    }
};
} // namespace

// A component that cannot be read is left out and logged, but the rest of the document still
// counts: the case without drag keeps its transform. A value that does not parse as a number, such
// as "fast", gives the same message as an element that is absent.
TEST_F(PhysicsReadersTest, EachDocumentYieldsItsComponentsAndLogsItsProblems)
{
    // Each row holds a label, the document, a flag, the component types expected from it and the
    // text expected in the log, with nullptr for a document that should log nothing. In the last
    // row the empty Dimensions element is not what the log names; the absent Mass is.
    ExpectCases({
        {"every physics component but the collision's",
         Definition("Crate", std::string("<StdPositionComponent/>") + kMotion +
                                 "<PhysicalProperties><Dimensions><x value=\"1\"/><y value=\"2\"/>"
                                 "<z value=\"3\"/></Dimensions><Mass value=\"12\"/>"
                                 "<StaticFriction value=\"0.5\"/><KineticFriction value=\"0.3\"/>"
                                 "<Restitution value=\"0.2\"/></PhysicalProperties>"),
         true,
         {COMPONENT_TRANSFORM, COMPONENT_MOTION, COMPONENT_PHYSICAL_PROPERTIES},
         nullptr},
        {"relative components",
         Definition("Rider", "<RelativePositionComponent/>"
                             "<RelativeMotionComponent><GravityScale "
                             "value=\"0\"/><Drag value=\"0\"/>"
                             "</RelativeMotionComponent>"),
         true,
         {COMPONENT_TRANSFORM, COMPONENT_MOTION},
         nullptr},
        {"motion without drag",
         Definition("x", "<StdPositionComponent/><MotionComponent><GravityScale value=\"1\"/>"
                         "</MotionComponent>"),
         true,
         {COMPONENT_TRANSFORM},
         "MotionComponent needs \"Drag\""},
        {"drag that is not a number",
         Definition("x", "<MotionComponent><GravityScale value=\"1\"/><Drag value=\"fast\"/>"
                         "</MotionComponent>"),
         true,
         {},
         "MotionComponent needs \"Drag\""},
        {"physical properties without mass",
         Definition("x", "<PhysicalProperties><Dimensions/><StaticFriction value=\"0\"/>"
                         "<KineticFriction value=\"0\"/><Restitution value=\"0\"/>"
                         "</PhysicalProperties>"),
         true,
         {},
         "PhysicalProperties needs \"Mass\""},
    });
}

TEST_F(PhysicsReadersTest, ValuesReachTheComponents)
{
    // Restitution is 1.5 here on purpose: a value above 1 shows whether the reader goes through
    // the clamping setter, which would turn it into 1.
    ObjectPtr prototype = Read(Definition(
        "GunObject",
        std::string(kMotion) +
            "<PhysicalProperties><Dimensions><x value=\"1\"/><y value=\"2\"/><z value=\"3\"/>"
            "</Dimensions><Mass value=\"12\"/><StaticFriction value=\"0.5\"/>"
            "<KineticFriction value=\"0.3\"/><Restitution value=\"1.5\"/></PhysicalProperties>"));
    // The assertion ends the test on a null prototype, because the lines below dereference it.
    ASSERT_NE(prototype, nullptr);
    const auto* motion = prototype->Get<MotionComponent>();
    // The GravityScale element is what GetScalar returns.
    EXPECT_EQ(motion->GetScalar(), 1.0f);
    EXPECT_EQ(motion->GetDrag(), 0.5f);
    const auto* properties = prototype->Get<PhysicalProperties>();
    EXPECT_EQ(properties->GetMass(), 12.0f);
    // The definition's coefficients are not clamped.
    EXPECT_EQ(properties->GetRestitution(), 1.5f);
    // Dimensions and mass both arrived, and the tensor is ready without a call to SetMass: 12 / 12
    // * (2 * 2 + 3 * 3) = 13.
    EXPECT_NEAR(properties->GetInertiaTensor().m[0][0], 13.0f, 1e-5f);
}

// An object answers Get with one component per type, so a repeated element has to replace the
// earlier one or be dropped. The two differ only in GravityScale, 1 and then 2, and reading 2 back
// shows that the later one stands.
TEST_F(PhysicsReadersTest, ALaterComponentOfTheSameTypeWins)
{
    ObjectPtr prototype = Read(Definition(
        "x", "<MotionComponent><GravityScale value=\"1\"/><Drag value=\"0\"/></MotionComponent>"
             "<MotionComponent><GravityScale value=\"2\"/><Drag value=\"0\"/></MotionComponent>"));
    ASSERT_NE(prototype, nullptr);
    EXPECT_EQ(prototype->Get<MotionComponent>()->GetScalar(), 2.0f);
}
