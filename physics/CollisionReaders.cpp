/*
 * Turns the XML description of a collision component into a CollisionComponent and the geometry it
 * refers to. ReadCollisionComponent checks its inputs, reads categories and switches, then calls
 * ReadBoundingBundle, which collects volumes through ReadBoundingVolume, puts them in a ShapeSet
 * and hands that to the world. The bundle id returned by the world is what ties the component to
 * its geometry. Problems are logged through the SDefinitionContext: an unknown role or category
 * name does not stop the reading, a member volume without usable sizes is dropped, and a bundle
 * left with no volumes drops the component.
 */
#include "physics/CollisionReaders.h"

#include "core/Globals.h"
#include "physics/AxisAlignedBox.h"
#include "physics/CollisionWorld.h"
#include "physics/LineSegment.h"
#include "physics/OrientedBox.h"
#include "physics/PhysicsEngine.h"
#include "physics/ShapeSet.h"
#include "physics/Sphere.h"
#include "platform/XmlHelpers.h"

#include <tinyxml.h>

#include <map>
#include <vector>

namespace NObject
{
// The match is exact, so case and surrounding blanks count: "Player" is not "PLAYER". An unknown
// name gives COLLISION_TYPE_NONE without logging; the callers log it, since they know which
// element held the name.
int32_t LookupCollisionType(const std::string& name)
{
    // Built once, on the first call. A new category needs an entry here before definitions can
    // name it.
    static const std::map<std::string, int32_t> table = {{"ENVIRONMENT", ENVIRONMENT},
                                                         {"PLAYER", PLAYER},
                                                         {"PROJECTILE", PROJECTILE},
                                                         {"ENEMY", ENEMY},
                                                         {"TRIGGER", TRIGGER},
                                                         {"PARTICLE", PARTICLE},
                                                         {"INVISIBLE_WALL", INVISIBLE_WALL}};
    const auto found = table.find(name);
    return found == table.end() ? COLLISION_TYPE_NONE : found->second;
}

// Works as LookupCollisionType does, with BOUNDING_ID_NONE for an unknown name. ReadBoundingId
// takes that value as the sign of an error, so no name in the table should map to it.
int32_t LookupBoundingId(const std::string& name)
{
    static const std::map<std::string, int32_t> table = {{"WALL", WALL},
                                                         {"GROUND", GROUND},
                                                         {"MENU_OBJECT", MENU_OBJECT},
                                                         {"UPPER_TORSO", UPPER_TORSO},
                                                         {"BASIC_ENEMY", BASIC_ENEMY},
                                                         {"FAST_ENEMY", FAST_ENEMY},
                                                         {"TURRET", TURRET},
                                                         {"MONOLITH_BOSS", MONOLITH_BOSS},
                                                         {"BULLET", BULLET},
                                                         {"PAINT_PARTICLE", PAINT_PARTICLE},
                                                         {"PAINT_SPHERE", PAINT_SPHERE},
                                                         {"LEVEL_GOAL", LEVEL_GOAL},
                                                         {"ENEMY_SPAWN", ENEMY_SPAWN},
                                                         {"GREEN_PICKUP", GREEN_PICKUP},
                                                         {"RED_PICKUP", RED_PICKUP},
                                                         {"BLUE_PICKUP", BLUE_PICKUP},
                                                         {"GUN_PICKUP", GUN_PICKUP},
                                                         {"DEATH", DEATH},
                                                         {"CHECKPOINT", CHECKPOINT}};
    const auto found = table.find(name);
    return found == table.end() ? BOUNDING_ID_NONE : found->second;
}
} // namespace NObject

namespace NObjectReaders
{
using NObject::CollisionComponent;
using Physics_::IBoundingData;

namespace
{
const char* kComponent = "StdCollisionComponent";

std::string Text(const TiXmlElement& parent, const char* child)
{
    return ReadXmlText(parent.FirstChildElement(child));
}

// A missing or unknown id is logged but does not reject the volume: it keeps its geometry and gets
// BOUNDING_ID_NONE as its role.
int32_t ReadBoundingId(const TiXmlElement& volume, const SDefinitionContext& context)
{
    const TiXmlElement* id = volume.FirstChildElement("BoundingID");
    if (!id)
    {
        context.Error(std::string(volume.Value()) + " without \"BoundingID\" has no role");
        return NObject::BOUNDING_ID_NONE;
    }
    const std::string name = ReadXmlText(id);
    const int32_t found = NObject::LookupBoundingId(name);
    if (found == NObject::BOUNDING_ID_NONE)
    {
        context.Error(std::string(volume.Value()) + ": \"BoundingID\" names \"" + name +
                      "\", which is no bounding id; the volume has no role");
    }
    return found;
}

// Sizes are finite and from 0 to kMaxDefinitionSize: a NaN, infinite or negative size would
// make every test against the volume meaningless.
bool ReadSize(const TiXmlElement& volume, const char* child, float& value,
              const SDefinitionContext& context)
{
    return ReadRequiredFloat(volume, child, value, context, volume.Value(), 0.0f,
                             kMaxDefinitionSize);
}

bool ReadHalfExtents(const TiXmlElement& volume, NMath::Vector3& half,
                     const SDefinitionContext& context)
{
    // The && stops at the first size that fails, so the later ones are neither read nor logged. On
    // false, half may be partly filled, and the callers drop it.
    return ReadSize(volume, "HalfWidth", half.x, context) &&
           ReadSize(volume, "HalfHeight", half.y, context) &&
           ReadSize(volume, "HalfDepth", half.z, context);
}

// The margin when given and sensible, else the default 0.4 (logged when the text is bad).
float ReadMargin(const TiXmlElement& volume, const SDefinitionContext& context)
{
    constexpr float kDefaultMargin = 0.4f;
    const TiXmlElement* margin = volume.FirstChildElement("Margin");
    const float value = ReadOptionalFloat(margin, "value", kDefaultMargin, context, volume.Value());
    // Written as a negated range test so that NaN is caught too: every comparison with NaN is
    // false, which makes the whole condition true. A margin of -0.1 ends up as 0.4 in the same
    // way, while 0 is kept.
    if (!(value >= 0.0f && value <= kMaxDefinitionSize))
    {
        context.Error(std::string(volume.Value()) + ": \"Margin\" " + std::to_string(value) +
                      " is no size; 0.4 is used");
        return kDefaultMargin;
    }
    return value;
}

// A rotation angle in radians: any finite number, 0 when missing (logged when bad).
float ReadAngle(const TiXmlElement& volume, const char* child, const SDefinitionContext& context)
{
    return ReadOptionalFloat(volume.FirstChildElement(child), "value", 0.0f, context,
                             volume.Value());
}

// The enclosing box of a bundle has no role, so it needs no bounding id.
std::unique_ptr<Physics_::AxisAlignedBox>
ReadAABB(const TiXmlElement& element, const SDefinitionContext& context, bool enclosing = false)
{
    NMath::Vector3 half;
    if (!ReadHalfExtents(element, half, context))
    {
        // Returned before the margin and id are read, so a box with bad sizes logs nothing about
        // those.
        return nullptr;
    }
    const float margin = ReadMargin(element, context);
    // For the enclosing box ReadBoundingId must not be called at all, because it would log an
    // error about the id that such a box may leave out.
    return std::make_unique<Physics_::AxisAlignedBox>(
        ReadXmlVector(element.FirstChildElement("Origin")), half, margin,
        enclosing ? NObject::BOUNDING_ID_NONE : ReadBoundingId(element, context));
}

std::unique_ptr<IBoundingData> ReadOBB(const TiXmlElement& element,
                                       const SDefinitionContext& context)
{
    NMath::Vector3 half;
    if (!ReadHalfExtents(element, half, context))
    {
        return nullptr;
    }
    const float margin = ReadMargin(element, context);
    // The three angles and the id are read as arguments of one call, whose order of evaluation C++
    // leaves open. This affects just the order of the log messages, as no read depends on another.
    return std::make_unique<Physics_::OrientedBox>(
        ReadXmlVector(element.FirstChildElement("Origin")),
        ReadAngle(element, "XRotation", context), ReadAngle(element, "YRotation", context),
        ReadAngle(element, "ZRotation", context), half, margin, ReadBoundingId(element, context));
}

// The radius is the one required size. Unlike the boxes, a sphere reads no "Margin", so such a
// child has no effect here.
std::unique_ptr<IBoundingData> ReadSphere(const TiXmlElement& element,
                                          const SDefinitionContext& context)
{
    float radius = 0.0f;
    if (!ReadSize(element, "Radius", radius, context))
    {
        return nullptr;
    }
    return std::make_unique<Physics_::Sphere>(ReadXmlVector(element.FirstChildElement("Origin")),
                                              radius, ReadBoundingId(element, context));
}
} // namespace

CollisionComponent::CategorySet ReadCollidesWith(const TiXmlElement& element,
                                                 const SDefinitionContext& context)
{
    // A category named twice sets the same bit twice, which changes nothing.
    CollisionComponent::CategorySet set;
    for (const TiXmlElement* child = element.FirstChildElement("CollisionType"); child;
         child = child->NextSiblingElement("CollisionType"))
    {
        const std::string name = ReadXmlText(child);
        const int32_t category = NObject::LookupCollisionType(name);
        // The category becomes a bit index below, so it is checked against the range of the set
        // and not just against the "none" value.
        if (category < 0 || category >= NObject::COLLISION_TYPE_COUNT)
        {
            context.Error("\"CollidesWith\" names \"" + name + "\", which is no category; ignored");
            continue;
        }
        set.set(static_cast<std::size_t>(category));
    }
    return set;
}

std::unique_ptr<IBoundingData> ReadBoundingVolume(const TiXmlElement& element,
                                                  const SDefinitionContext& context)
{
    // Value() may be null, and building a std::string from a null pointer is undefined.
    const std::string name = element.Value() ? element.Value() : "";
    if (name == "AABB")
    {
        return ReadAABB(element, context);
    }
    if (name == "OBB")
    {
        return ReadOBB(element, context);
    }
    if (name == "Sphere")
    {
        return ReadSphere(element, context);
    }
    if (name == "Segment")
    {
        // A segment takes nothing but its role from the definition; no start, direction or length
        // is read here.
        return std::make_unique<Physics_::LineSegment>(ReadBoundingId(element, context));
    }
    context.Error("\"" + name + "\" is no bounding volume; skipped");
    return nullptr;
}

int32_t ReadBoundingBundle(const TiXmlElement& element, CCollisionWorld& world,
                           const SDefinitionContext& context)
{
    // A segment bundle has its "Segment" directly below the bundle element, not inside
    // "BoundingArray", and needs no "AABB". It returns here, so the checks for an empty or
    // unwrapped bundle do not apply to it.
    if (Text(element, "Type") == "SEGMENT_BUNDLE")
    {
        const TiXmlElement* segment = element.FirstChildElement("Segment");
        // Without a "Segment" child the bundle is still registered, with a segment that has no
        // role; the error is logged but -1 is not returned.
        const int32_t id = segment ? ReadBoundingId(*segment, context) : NObject::BOUNDING_ID_NONE;
        if (!segment)
        {
            context.Error("SEGMENT_BUNDLE without \"Segment\" has no role");
        }
        return world.AddShapeSet(
            Physics_::ShapeSet::MakeSingle(std::make_unique<Physics_::LineSegment>(id)));
    }

    std::vector<std::unique_ptr<IBoundingData>> members;
    if (const TiXmlElement* array = element.FirstChildElement("BoundingArray"))
    {
        // Visits every child element whatever its name, since the name selects the kind of volume.
        // A child that yields null is left out: three children of which one is bad give a bundle
        // of two.
        for (const TiXmlElement* child = array->FirstChildElement(); child;
             child = child->NextSiblingElement())
        {
            if (std::unique_ptr<IBoundingData> volume = ReadBoundingVolume(*child, context))
            {
                members.push_back(std::move(volume));
            }
        }
    }
    // Checked before the enclosing box is read and before the world is touched, so a refused
    // bundle leaves no shape set behind.
    if (members.empty())
    {
        context.Error("\"BoundingBundle\" has no volumes; StdCollisionComponent skipped");
        return -1;
    }
    std::unique_ptr<Physics_::AxisAlignedBox> box;
    if (const TiXmlElement* aabb = element.FirstChildElement("AABB"))
    {
        // Null when a size is bad, so an "AABB" that is present but unusable is treated like a
        // missing one.
        box = ReadAABB(*aabb, context, true);
    }
    // Remembered now, because box is filled just below and moved from after that; by then it could
    // no longer tell whether the definition supplied it.
    const bool wrap = !box;
    if (wrap)
    {
        context.Error(
            "\"BoundingBundle\" without a usable \"AABB\"; the box around its volumes is used");
        box = std::make_unique<Physics_::AxisAlignedBox>();
    }
    // Takes ownership of the box and the volumes; neither local may be used after this line.
    Physics_::ShapeSet set = Physics_::ShapeSet::MakeCompound(std::move(box), std::move(members));
    if (wrap)
    {
        // Has to follow MakeCompound, as the bounds come from the volumes the set now holds. A box
        // given by the definition is kept as written instead.
        set.UpdateBounds();
    }
    return world.AddShapeSet(std::move(set));
}

// The bundle is read last because registering it is the one step that changes the world. A
// definition refused by the earlier checks therefore leaves no unused shape set there.
NObject::ComponentPtr ReadCollisionComponent(const TiXmlElement& element, CCollisionWorld* world,
                                             const SDefinitionContext& context)
{
    const TiXmlElement* type = element.FirstChildElement("CollisionType");
    const TiXmlElement* bundle = element.FirstChildElement("BoundingBundle");
    if (!type || !bundle)
    {
        context.Error(std::string(kComponent) +
                      " needs \"CollisionType\" and \"BoundingBundle\"; component skipped");
        return nullptr;
    }
    if (!world)
    {
        context.Error(std::string(kComponent) + ": there is no collision world; component skipped");
        return nullptr;
    }
    const std::string typeName = ReadXmlText(type);
    const int32_t category = NObject::LookupCollisionType(typeName);
    // Unlike a missing "CollisionType" element, an unknown name does not stop the component: it is
    // still built, and its geometry is still registered.
    if (category == NObject::COLLISION_TYPE_NONE)
    {
        context.Error("\"" + typeName +
                      "\" is no collision category; the object collides with nothing");
    }
    // Stays as constructed when "CollidesWith" is missing, and that is not logged as an error.
    CollisionComponent::CategorySet collidesWith;
    if (const TiXmlElement* with = element.FirstChildElement("CollidesWith"))
    {
        collidesWith = ReadCollidesWith(*with, context);
    }
    NObject::BoundingTransformProperties properties;
    if (const TiXmlElement* switches = element.FirstChildElement("BoundingTransformProperties"))
    {
        properties.RewrapAABB = ReadXmlBool(switches->FirstChildElement("RewrapAABB"));
        properties.Swept = ReadXmlBool(switches->FirstChildElement("Swept"));
        properties.ForceUpdate = ReadXmlBool(switches->FirstChildElement("ForceUpdate"));
    }
    const bool ghost = ReadXmlBool(element.FirstChildElement("GhostCollisionEnabled"));
    const int32_t bundleId = ReadBoundingBundle(*bundle, *world, context);
    // ReadBoundingBundle has already logged the reason for its -1, so nothing is added here.
    if (bundleId < 0)
    {
        return nullptr;
    }
    // The component built here is a temporary; the caller receives the clone.
    return CollisionComponent(category, collidesWith, bundleId, properties, ghost).Clone();
}
} // namespace NObjectReaders
