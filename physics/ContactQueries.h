#pragma once
// The narrow-phase queries between two colliders' world sets that the broad phases run
// on their candidates (the physics engine exposes them as FindNearestContact and
// FindDeepestContact).

#include "physics/Collider.h"
#include "physics/CollisionData.h"

namespace Physics_
{
// The earliest hit of the swept collider's single shape against the other's members; the
// first of equal times of impact wins.
bool FindNearestContact(const Collider& swept, const Collider& other, CollisionData& out);
// The deepest contact between the members of two compound sets; the first of equal depths
// wins.
bool FindDeepestContact(const Collider& a, const Collider& b, CollisionData& out);
// A record with the two colliders' ids and collision types and the rest at initial values.
CollisionData MakeRecord(const Collider& a, const Collider& b);
} // namespace Physics_
