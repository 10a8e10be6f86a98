#pragma once
// One contact of a mover (a player or enemy that carries a buff component) with the world,
// waiting to be turned into paint samples: the game logic stores it when the contact is
// handled (message 12), finds its texture coordinate on the touched object's mesh in the
// next paint-hit pass, reads the paint there and hands the record to the mover's buff
// component, which lets the samples vote.
//
// Both objects are held by id and looked up again when the record is used: the pass runs in
// the frame after the contact, after an end-of-frame purge that may have freed either.

#include "core/Color.h"
#include "core/NMathTypes.h"
#include "physics/Ray.h"
#include "platform/graphics/Texture.h"

#include <cstdint>
#include <vector>

struct SPaintRayHit
{
    // The object whose buff component receives the samples.
    std::int32_t MoverId = 0;
    // From the mover's position towards the touched surface.
    Physics_::Ray Ray;
    // Minus the ray's direction, normalised: the surface's normal as the mover sees it.
    NMath::Vector3 BackDirection;
    // The object whose paint is read.
    std::int32_t TouchedObjectId = 0;
    // (-1, -1) when the ray missed the mesh; set by the paint-hit pass.
    NMath::Vector2 TextureCoord;
    // The paint texture the samples came from.
    NPlatform::TexturePtr Texture;
    // The texels of the 3 x 3 block around the hit that lie inside the texture, channels
    // 0..1.
    std::vector<NMath::ColorF> Samples;
};
