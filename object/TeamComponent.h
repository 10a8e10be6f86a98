#pragma once
// Slot 8: team. A bullet's team value is the id of the object that fired it.

#include "object/ComponentAlloc.h"

namespace NObject
{
class CTeamComponent : public IComponent
{
public:
    using SlotBase = CTeamComponent;
    static constexpr int32_t kSlot = COMPONENT_TEAM;

    virtual void SetTeam(int32_t team) = 0;
    virtual int32_t GetTeam() const = 0;
    virtual void SetValue2(int32_t value) = 0;
    virtual int32_t GetValue2() const = 0;
};

class CPlayerTeamComponent : public CTeamComponent
{
public:
    // The definition element sets only the team (5).
    static constexpr int32_t kDefinitionTeam = 5;

    explicit CPlayerTeamComponent(int32_t team = kDefinitionTeam) : Team_(team) {}

    KOV_COMPONENT(CPlayerTeamComponent, COMPONENT_TEAM)

    void SetTeam(int32_t team) override { Team_ = team; }
    int32_t GetTeam() const override { return Team_; }
    void SetValue2(int32_t value) override { Value2_ = value; }
    int32_t GetValue2() const override { return Value2_; }

private:
    int32_t Team_;
    int32_t Value2_ = 0;
    [[maybe_unused]] int32_t Value3_ = 0; // carried with copies; nothing reads it
};
} // namespace NObject
