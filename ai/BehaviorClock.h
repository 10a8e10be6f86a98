#pragma once
// The clocks behaviours run on. Hover legs and colour fades run on the high-resolution
// (monotonic) counter, so they go on while the game is paused; movers and drips run on the
// time the physics step simulated in this frame, so they stand still with the physics.
// Tests put a clock of their own in place of the counter.

#include <cstdint>

namespace NAI
{
std::int64_t ReadCounter();
std::int64_t CounterFrequency();
// Seconds between two counter readings.
double CounterSeconds(std::int64_t from, std::int64_t to);

using CounterSource = std::int64_t (*)();
// Null puts the platform's counter back.
void SetCounterSource(CounterSource counter, std::int64_t frequency);

// The time the physics step covered in this frame (a whole number of fixed steps); 0 when
// there is no physics engine.
float PhysicsTimeThisFrame();
} // namespace NAI
