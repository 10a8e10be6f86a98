/*
 * Holds an object's score as one plain integer that starts at 0 and changes only through SetScore,
 * which takes any value, negatives included.
 */
#pragma once
// Slot 10: score.

#include "object/ComponentAlloc.h"

namespace NObject
{
class CScoreComponent : public IComponent
{
public:
    using SlotBase = CScoreComponent;
    static constexpr int32_t kSlot = COMPONENT_SCORE;

    KOV_COMPONENT(CScoreComponent, COMPONENT_SCORE)

    int32_t GetScore() const { return Score_; }
    void SetScore(int32_t score) { Score_ = score; }

private:
    int32_t Score_ = 0;
};
} // namespace NObject
