#pragma once
// One ray through an Embree scene, as the baselines that race our ray walks cast it: from
// the origin along the direction, from distance 0 to infinity, every geometry. Read
// hit.geomID (RTC_INVALID_GEOMETRY_ID for a miss), hit.primID, hit.u/v and ray.tfar.

#include "core/NMath.h"

#include <embree3/rtcore.h>

#include <limits>

namespace KovBench
{
inline RTCRayHit IntersectEmbree(RTCScene scene, const NMath::Vector3& origin,
                                 const NMath::Vector3& direction)
{
    RTCIntersectContext context;
    rtcInitIntersectContext(&context);
    RTCRayHit rh{};
    rh.ray.org_x = origin.x;
    rh.ray.org_y = origin.y;
    rh.ray.org_z = origin.z;
    rh.ray.dir_x = direction.x;
    rh.ray.dir_y = direction.y;
    rh.ray.dir_z = direction.z;
    rh.ray.tnear = 0.0f;
    rh.ray.tfar = std::numeric_limits<float>::infinity();
    rh.ray.mask = 0xFFFFFFFFu;
    rh.hit.geomID = RTC_INVALID_GEOMETRY_ID;
    rtcIntersect1(scene, &context, &rh);
    return rh;
}
} // namespace KovBench
