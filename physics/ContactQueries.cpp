// Narrow-phase queries between colliders (ContactQueries.h).

#include "physics/ContactQueries.h"

namespace Physics_
{
// Matches two colliders member against member and keeps one contact of those that hit: the
// earliest for a swept collider, the deepest for two sets. Both searches hand Collide a fresh
// record from MakeRecord for each pair and copy it to out only when it beats the best so far. A
// false return leaves out as the caller passed it.
CollisionData MakeRecord(const Collider& a, const Collider& b)
{
    CollisionData record;
    record.objectIdA = a.id;
    record.collisionTypeA = a.collisionType;
    record.objectIdB = b.id;
    record.collisionTypeB = b.collisionType;
    return record;
}

bool FindNearestContact(const Collider& swept, const Collider& other, CollisionData& out)
{
    if (!swept.shapes || !other.shapes || swept.shapes->GetKind() != ShapeSet::KIND_SINGLE)
    {
        return false;
    }
    const IBoundingData& path = *swept.shapes->GetShape();
    bool found = false;
    for (const std::unique_ptr<IBoundingData>& member : other.shapes->GetMembers())
    {
        if (!member)
        {
            continue;
        }
        CollisionData record = MakeRecord(swept, other);
        // found is tested before out.timeOfImpact, so a value the caller left in out cannot beat
        // the first hit. With times 0.5, 0.2 and 0.2 the second member is kept.
        if (path.Collide(*member, record, false) &&
            (!found || record.timeOfImpact < out.timeOfImpact))
        {
            out = record;
            found = true;
        }
    }
    return found;
}

bool FindDeepestContact(const Collider& a, const Collider& b, CollisionData& out)
{
    if (!a.shapes || !b.shapes)
    {
        return false;
    }
    bool found = false;
    for (const std::unique_ptr<IBoundingData>& memberA : a.shapes->GetMembers())
    {
        for (const std::unique_ptr<IBoundingData>& memberB : b.shapes->GetMembers())
        {
            if (!memberA || !memberB)
            {
                continue;
            }
            CollisionData record = MakeRecord(a, b);
            if (memberA->Collide(*memberB, record, false) && (!found || record.depth > out.depth))
            {
                out = record;
                found = true;
            }
        }
    }
    return found;
}
} // namespace Physics_
