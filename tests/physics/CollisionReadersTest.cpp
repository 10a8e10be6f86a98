// Collision categories, bounding ids, volumes and bundles in definitions, and the collision
// component they make.

#include "physics/CollisionReaders.h"
#include "physics/AxisAlignedBox.h"
#include "physics/OrientedBox.h"
#include "physics/Sphere.h"
#include "support/PhysicsTestSupport.h"

#include <tinyxml.h>

#include <gtest/gtest.h>

#include <string>

using namespace NObject;
using namespace NObjectReaders;
using Physics_::ShapeSet;

namespace
{
// Gives the reader tests one reusable XML document and one definition context. The tests hand a
// parsed element straight to a reader, then check both the value that comes back and what the
// reader left in `Logs`, because most refusals show up only as a null, a default or a NONE value
// plus a message.
class CollisionReadersTest : public KovTest::PhysicsTest
{
protected:
    // The result points into `Document_`, so it is good only until the next call. A reader has to
    // be done with one element before the next text is parsed. The text must have a root element,
    // since the return dereferences it.
    const TiXmlElement& Parse(const std::string& text)
    {
        // Parsing adds to the nodes already in a TinyXML document. Without the clear,
        // `RootElement()` would keep returning the element of the first text.
        Document_.Clear();
        Document_.Parse(text.c_str());
        EXPECT_FALSE(Document_.Error()) << text;
        return *Document_.RootElement();
    }

    // The name given here is the prefix of the logged messages, as in "test.xml: Sphere: ...",
    // which some checks look for.
    SDefinitionContext Context{"test.xml"};

private:
    TiXmlDocument Document_;
};

// The three half sizes differ so that a reader mixing up its axes gives a wrong number. This is a
// fragment without a root of its own: it has to be spliced into a volume element such as `AABB` or
// `OBB`.
const char* kBoxVolume =
    "<HalfWidth value=\"1\"/><HalfHeight value=\"2\"/><HalfDepth value=\"3\"/>";
} // namespace

TEST_F(CollisionReadersTest, NameTables)
{
    // Lookups match the exact spelling, case included, and answer an unknown name with the NONE
    // value of their own table. Category names and bounding ids are separate tables, so a name may
    // be good in one and unknown in the other.
    EXPECT_EQ(LookupCollisionType("PROJECTILE"), PROJECTILE);
    EXPECT_EQ(LookupCollisionType("INVISIBLE_WALL"), INVISIBLE_WALL);
    EXPECT_EQ(LookupCollisionType("WALL"), COLLISION_TYPE_NONE); // a bounding id, not a category
    EXPECT_EQ(LookupCollisionType("player"), COLLISION_TYPE_NONE);
    EXPECT_EQ(LookupBoundingId("CHECKPOINT"), CHECKPOINT);
    // Compared with the plain number, so that renumbering the ids fails here.
    EXPECT_EQ(LookupBoundingId("PAINT_PARTICLE"), 11);
    EXPECT_EQ(LookupBoundingId("HEAD"), BOUNDING_ID_NONE);
}

TEST_F(CollisionReadersTest, CollidesWithSetsOneBitPerCategory)
{
    // A category's value is its bit index. `PLAYER` and `PROJECTILE` take bits 1 and 2, so the two
    // together read as 0b110, or 6.
    const auto set =
        ReadCollidesWith(Parse("<CollidesWith><CollisionType>PLAYER</CollisionType>"
                               "<CollisionType>PROJECTILE</CollisionType></CollidesWith>"),
                         Context);
    EXPECT_EQ(set.to_ulong(), 0b110u);
    // An element without children is a valid way to collide with nothing. The error count below
    // shows that it is not reported.
    EXPECT_TRUE(ReadCollidesWith(Parse("<CollidesWith/>"), Context).none());
    EXPECT_EQ(Logs.ErrorCount(), 0);
    // A name outside the table would be bit 8 of a seven-bit set: logged and ignored.
    const auto bad = ReadCollidesWith(Parse("<CollidesWith><CollisionType>ENEMY</CollisionType>"
                                            "<CollisionType>GOBLIN</CollisionType></CollidesWith>"),
                                      Context);
    // 0b1000 is the bit of `ENEMY` alone: the bad name neither adds a bit nor discards the good
    // name read before it.
    EXPECT_EQ(bad.to_ulong(), 0b1000u);
    EXPECT_TRUE(Logs.Contains("\"GOBLIN\", which is no category"));
}

TEST_F(CollisionReadersTest, Volumes)
{
    // The origin gives x only; the missing y and z are read as 0, hence the centre (1, 0, 0)
    // below.
    auto aabb = ReadBoundingVolume(
        Parse(
            std::string("<AABB><BoundingID>GROUND</BoundingID><Origin><x value=\"1\"/></Origin>") +
            kBoxVolume + "</AABB>"),
        Context);
    // The casts in this test are unchecked and dereference the result, so a null has to end the
    // test first. The tag of the element decides which class the cast may name.
    ASSERT_NE(aabb, nullptr);
    const auto& box = static_cast<const Physics_::AxisAlignedBox&>(*aabb);
    EXPECT_EQ(box.GetBoundingID(), GROUND);
    EXPECT_EQ(box.GetCenter(), NMath::Vector3(1, 0, 0));
    // Index 2 is the depth. With `false` the answer is the 3 of the definition, although this box
    // also has a margin of 0.4.
    EXPECT_EQ(box.GetHalfExtent(2, false), 3.0f);
    EXPECT_FLOAT_EQ(box.GetMargin(), 0.4f); // the default margin

    // A margin of 0 is a real value and must be kept. Treating it as missing would bring back the
    // default of 0.4.
    auto thin = ReadBoundingVolume(
        Parse(std::string("<AABB><BoundingID>WALL</BoundingID><Margin value=\"0\"/>") + kBoxVolume +
              "</AABB>"),
        Context);
    EXPECT_EQ(static_cast<const Physics_::IConvexBounding&>(*thin).GetMargin(), 0.0f);

    // The angle is in radians: 1.5707964 is a quarter turn about z, which takes the box's first
    // axis from (1, 0, 0) to (0, 1, 0). That is why the y of axis 0 is checked against 1.
    auto obb = ReadBoundingVolume(
        Parse(std::string("<OBB><BoundingID>TURRET</BoundingID><ZRotation value=\"1.5707964\"/>") +
              kBoxVolume + "</OBB>"),
        Context);
    ASSERT_NE(obb, nullptr);
    EXPECT_EQ(obb->GetType(), Physics_::SHAPE_OBB);
    EXPECT_NEAR(static_cast<const Physics_::IBox&>(*obb).GetAxis(0).y, 1.0f, 1e-6f);

    // The radius stands before the bounding id here, so children are found by name and not by
    // position. The unknown id costs the sphere its id but not its existence.
    auto sphere = ReadBoundingVolume(
        Parse("<Sphere><Radius value=\"2.5\"/><BoundingID>SOMETHING</BoundingID></Sphere>"),
        Context);
    ASSERT_NE(sphere, nullptr);
    EXPECT_EQ(static_cast<const Physics_::Sphere&>(*sphere).GetRadius(), 2.5f);
    EXPECT_EQ(sphere->GetBoundingID(), BOUNDING_ID_NONE);
    // A misspelt id is reported as a misspelt category is.
    EXPECT_EQ(Logs.ErrorCount(), 1);
    EXPECT_TRUE(Logs.Contains("test.xml: Sphere: \"BoundingID\" names \"SOMETHING\", which is "
                              "no bounding id"));
    // The misspelt id has left one error; clearing it lets the count of 0 below speak for the
    // segment alone.
    Logs.Clear();

    // A segment needs no size or end points in its definition: the bounding id is enough to make
    // one without an error.
    auto segment =
        ReadBoundingVolume(Parse("<Segment><BoundingID>BULLET</BoundingID></Segment>"), Context);
    ASSERT_NE(segment, nullptr);
    EXPECT_EQ(segment->GetBoundingID(), BULLET);
    EXPECT_EQ(Logs.ErrorCount(), 0);
}

TEST_F(CollisionReadersTest, WhatIsNoVolumeIsLoggedAndGivesNothing)
{
    // The tag must be one of the known volume names. `BOX` is a bundle type further down, yet
    // `Box` as a volume gives null.
    EXPECT_EQ(ReadBoundingVolume(Parse("<Box/>"), Context), nullptr);
    EXPECT_TRUE(Logs.Contains("\"Box\" is no bounding volume"));
    // Sizes have no default, unlike margin and angle. The first missing one is named in the
    // message, and no half-filled box comes back.
    EXPECT_EQ(ReadBoundingVolume(Parse("<AABB><BoundingID>WALL</BoundingID></AABB>"), Context),
              nullptr);
    EXPECT_TRUE(Logs.Contains("AABB needs \"HalfWidth\""));
    EXPECT_EQ(ReadBoundingVolume(Parse("<Sphere><BoundingID>WALL</BoundingID></Sphere>"), Context),
              nullptr);
}

TEST_F(CollisionReadersTest, SizesThatAreNoSizesAreRefusedWithTheDefinitionNamed)
{
    // One volume with a single bad size, and the text its refusal must log.
    struct Case
    {
        const char* volume;
        const char* logged;
    };
    // Two checks are covered, each with its own wording. "nan", "inf" and "1.5x" fail as numbers,
    // the last because of the trailing letter: it is not cut down to 1.5. "-2", "-1" and "1e30"
    // are finite floats, so they pass that check and fail the range 0 to 100000.
    const Case cases[] = {
        {"<AABB><BoundingID>WALL</BoundingID><HalfWidth value=\"nan\"/><HalfHeight value=\"1\"/>"
         "<HalfDepth value=\"1\"/></AABB>",
         "test.xml: AABB needs \"HalfWidth\" as a finite number, not \"nan\""},
        {"<AABB><BoundingID>WALL</BoundingID><HalfWidth value=\"1\"/><HalfHeight value=\"inf\"/>"
         "<HalfDepth value=\"1\"/></AABB>",
         "AABB needs \"HalfHeight\" as a finite number, not \"inf\""},
        {"<OBB><BoundingID>WALL</BoundingID><HalfWidth value=\"1\"/><HalfHeight value=\"1\"/>"
         "<HalfDepth value=\"-2\"/></OBB>",
         "OBB needs \"HalfDepth\" from 0 to 100000, not \"-2\""},
        {"<AABB><BoundingID>WALL</BoundingID><HalfWidth value=\"1e30\"/><HalfHeight value=\"1\"/>"
         "<HalfDepth value=\"1\"/></AABB>",
         "AABB needs \"HalfWidth\" from 0 to 100000, not \"1e30\""},
        {"<AABB><BoundingID>WALL</BoundingID><HalfWidth value=\"1.5x\"/><HalfHeight value=\"1\"/>"
         "<HalfDepth value=\"1\"/></AABB>",
         "AABB needs \"HalfWidth\" as a finite number, not \"1.5x\""},
        {"<Sphere><BoundingID>WALL</BoundingID><Radius value=\"-1\"/></Sphere>",
         "Sphere needs \"Radius\" from 0 to 100000, not \"-1\""},
        {"<Sphere><BoundingID>WALL</BoundingID><Radius value=\"NaN\"/></Sphere>",
         "Sphere needs \"Radius\" as a finite number, not \"NaN\""},
    };
    for (const Case& c : cases)
    {
        // Each case starts with an empty log, so a message from an earlier case cannot satisfy
        // this one.
        Logs.Clear();
        EXPECT_EQ(ReadBoundingVolume(Parse(c.volume), Context), nullptr) << c.volume;
        EXPECT_TRUE(Logs.Contains(c.logged)) << c.volume;
    }
    // A bad margin or angle is read like a missing one, and said.
    Logs.Clear();
    // Margin and angle are optional, so bad values fall back instead of costing the box: -3
    // becomes the default margin of 0.4, and "nan" becomes no rotation, which leaves axis 0 along
    // x.
    auto box = ReadBoundingVolume(
        Parse(std::string("<OBB><BoundingID>WALL</BoundingID><Margin value=\"-3\"/>"
                          "<ZRotation value=\"nan\"/>") +
              kBoxVolume + "</OBB>"),
        Context);
    ASSERT_NE(box, nullptr);
    EXPECT_FLOAT_EQ(static_cast<const Physics_::IConvexBounding&>(*box).GetMargin(), 0.4f);
    EXPECT_NEAR(static_cast<const Physics_::IBox&>(*box).GetAxis(0).x, 1.0f, 1e-6f);
    EXPECT_TRUE(Logs.Contains("\"Margin\""));
    EXPECT_TRUE(Logs.Contains("\"ZRotation\" value holds \"nan\""));
}

TEST_F(CollisionReadersTest, BundlesAreRegisteredInTheWorld)
{
    // Reading a bundle also adds it to the world, and the result is its id there. Ids count up
    // from 0 in a new world, so the order of these two calls gives 0 and then 1.
    const int32_t segment = ReadBoundingBundle(
        Parse("<BoundingBundle><Type>SEGMENT_BUNDLE</Type><Segment><BoundingID>BULLET</BoundingID>"
              "</Segment></BoundingBundle>"),
        *World, Context);
    // The `AABB` directly under the bundle is the enclosing box, while those inside
    // `BoundingArray` become members. Of the three children in the array, two are volumes.
    const int32_t compound = ReadBoundingBundle(
        Parse(std::string("<BoundingBundle><Type>BOX</Type><AABB>") + kBoxVolume +
              "<Margin value=\"0\"/></AABB><BoundingArray><AABB><BoundingID>WALL</BoundingID>" +
              kBoxVolume +
              "</AABB><Mesh/><Sphere><Radius value=\"1\"/><BoundingID>WALL</BoundingID>" +
              "</Sphere></BoundingArray></BoundingBundle>"),
        *World, Context);
    ASSERT_EQ(segment, 0);
    ASSERT_EQ(compound, 1);
    const ShapeSet* single = World->GetShapeSet(segment);
    EXPECT_EQ(single->GetKind(), ShapeSet::KIND_SINGLE);
    EXPECT_EQ(single->GetShape()->GetType(), Physics_::SHAPE_SEGMENT);
    const ShapeSet* set = World->GetShapeSet(compound);
    EXPECT_EQ(set->GetKind(), ShapeSet::KIND_COMPOUND);
    // The "Mesh" child is no volume: skipped (logged), never a null member.
    ASSERT_EQ(set->GetMembers().size(), 2u);
    EXPECT_TRUE(Logs.Contains("\"Mesh\" is no bounding volume"));
    // The enclosing box has no `BoundingID` in its definition and still is usable; its id simply
    // stays at NONE.
    EXPECT_EQ(set->GetBox()->GetBoundingID(), BOUNDING_ID_NONE);
}

TEST_F(CollisionReadersTest, ABundleWithoutItsBoxGetsTheBoxAroundItsVolumes)
{
    // The margin of 0 makes the expected box exact: around a single member with half height 2, the
    // half extent with margin is 2 as well. A margin would be added to that figure.
    const int32_t id =
        ReadBoundingBundle(Parse(std::string("<BoundingBundle><Type>BOX</Type><BoundingArray><AABB>"
                                             "<BoundingID>WALL</BoundingID><Margin value=\"0\"/>") +
                                 kBoxVolume + "</AABB></BoundingArray></BoundingBundle>"),
                           *World, Context);
    // The ids are signed because a bundle that cannot be made is reported as -1, as at the end of
    // this test.
    ASSERT_GE(id, 0);
    const Physics_::AxisAlignedBox* box = World->GetShapeSet(id)->GetBox();
    EXPECT_FLOAT_EQ(box->GetHalfExtent(1, true), 2.0f);
    EXPECT_TRUE(Logs.Contains("without a usable \"AABB\""));
    // Without any volume there is nothing to collide with.
    EXPECT_EQ(ReadBoundingBundle(Parse("<BoundingBundle><Type>BOX</Type></BoundingBundle>"), *World,
                                 Context),
              -1);
}

TEST_F(CollisionReadersTest, TheComponentCarriesItsSwitches)
{
    // Reading the component also registers its bundle in `World`, which is why the bundle id below
    // is 0, the first one. `Swept` is not mentioned in the definition and must come out false.
    ComponentPtr component = ReadCollisionComponent(
        Parse("<StdCollisionComponent><CollisionType>PLAYER</CollisionType>"
              "<CollidesWith><CollisionType>ENVIRONMENT</CollisionType></CollidesWith>"
              "<BoundingBundle><Type>SEGMENT_BUNDLE</Type><Segment><BoundingID>BULLET</BoundingID>"
              "</Segment></BoundingBundle><BoundingTransformProperties><RewrapAABB>true"
              "</RewrapAABB><ForceUpdate>false</ForceUpdate></BoundingTransformProperties>"
              "<GhostCollisionEnabled>true</GhostCollisionEnabled></StdCollisionComponent>"),
        World, Context);
    ASSERT_NE(component, nullptr);
    auto& collision = static_cast<CollisionComponent&>(*component);
    EXPECT_EQ(collision.GetCollisionType(), PLAYER);
    // `TestFlag` asks about the categories this object collides with, not about its own: `PLAYER`
    // is its category and still tests false.
    EXPECT_TRUE(collision.TestFlag(ENVIRONMENT));
    EXPECT_FALSE(collision.TestFlag(PLAYER));
    EXPECT_TRUE(collision.GetTransformProperties().RewrapAABB);
    EXPECT_FALSE(collision.GetTransformProperties().Swept);
    EXPECT_TRUE(collision.GetFlag());
    EXPECT_EQ(collision.GetBundleId(), 0);

    // A copy has the switches and the bundle, and no world shapes yet.
    collision.GetWorldShapes() = ShapeSet::MakeSingle(World->GetShapeSet(0)->GetShape()->Clone());
    // The original was given a world shape just before, so an empty set in the copy proves that
    // cloning leaves the shapes out, not that there were none to take.
    ComponentPtr copy = collision.Clone();
    auto& copied = static_cast<CollisionComponent&>(*copy);
    EXPECT_EQ(copied.GetWorldShapes().GetKind(), ShapeSet::KIND_EMPTY);
    EXPECT_EQ(copied.GetBundleId(), 0);
    EXPECT_TRUE(copied.GetTransformProperties().RewrapAABB);
    EXPECT_TRUE(copied.IsGhost());

    // Without the two required parts, or without a world, there is no component.
    EXPECT_EQ(ReadCollisionComponent(Parse("<StdCollisionComponent/>"), World, Context), nullptr);
    EXPECT_EQ(
        ReadCollisionComponent(Parse("<StdCollisionComponent><CollisionType>PLAYER</CollisionType>"
                                     "<BoundingBundle><Type>SEGMENT_BUNDLE</Type></BoundingBundle>"
                                     "</StdCollisionComponent>"),
                               nullptr, Context),
        nullptr);
}

TEST_F(CollisionReadersTest, AnUnknownCategoryCollidesWithNothing)
{
    // `WALL` is a bounding id and no category. An unknown name is not treated like a missing
    // element: the component is still made, with `COLLISION_TYPE_NONE`.
    ComponentPtr component = ReadCollisionComponent(
        Parse("<StdCollisionComponent><CollisionType>WALL</CollisionType>"
              "<BoundingBundle><Type>SEGMENT_BUNDLE</Type><Segment><BoundingID>BULLET</BoundingID>"
              "</Segment></BoundingBundle></StdCollisionComponent>"),
        World, Context);
    ASSERT_NE(component, nullptr);
    auto& collision = static_cast<CollisionComponent&>(*component);
    EXPECT_EQ(collision.GetCollisionType(), COLLISION_TYPE_NONE);
    // Asking about category 8 neither throws nor collides; setting it changes nothing.
    EXPECT_FALSE(collision.TestFlag(COLLISION_TYPE_NONE));
    collision.SetFlag(COLLISION_TYPE_NONE, true);
    // The other end of the index range: a negative category must be ignored just as one past the
    // last bit is.
    collision.SetFlag(-1, true);
    EXPECT_TRUE(collision.GetCollidesWith().none());
    // Three calls above used an index outside the set, yet at most one message may come of them,
    // so repeated queries cannot flood the log.
    EXPECT_LE(Logs.ErrorCount("is not one of the seven"), 1);
}
