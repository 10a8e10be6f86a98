#pragma once
// Random helpers on the game's 15-bit generator (platform/Random.h). Each has an exact
// formula, because gameplay tunings depend on the distributions; r stands for a draw
// Rand() / 32768, so 0 <= r < 1.

#include "core/NMathTypes.h"

#include <cstdint>

// min(a, b) + |a - b| x Rand() / 32768 in integer arithmetic: [min, max - 1], or a when
// a = b. Computed in 64 bits, so any int range works.
int RandomInt(int a, int b);
// r x |b - a| + min(a, b): [min, max).
float RandomFloat(float a, float b);
// Three draws (z, then y, then x, each 2r - 1), normalised.
NMath::Vector3 RandomUnitVector();
// direction turned by RandomFloat(-maxAngle, maxAngle) about direction x RandomUnitVector(),
// normalised.
NMath::Vector3 RandomDirectionInCone(const NMath::Vector3& direction, float maxAngle);
// (RandomInt(0, uScreenWidth), RandomInt(0, uScreenHeight), 0).
NMath::Vector3 RandomScreenPoint();
// One channel at 255, another at 255 x r, the third at 0; alpha 255. A8R8G8B8.
std::uint32_t RandomSaturatedColor();
// One of the seven player colours, alpha 128. A8R8G8B8.
std::uint32_t BuildColorPalette();
