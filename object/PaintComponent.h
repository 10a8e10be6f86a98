#pragma once
// Slot 14: how an object's bullets paint: splat scale and the splat textures to pick from.

#include "object/ComponentAlloc.h"

#include <cstdint>
#include <string>
#include <vector>

namespace NObject
{
class CPaintComponent : public IComponent
{
public:
    using SlotBase = CPaintComponent;
    static constexpr int32_t kSlot = COMPONENT_PAINT;

    CPaintComponent(float scaleX, float scaleY, std::vector<std::string> splatTextures);

    KOV_COMPONENT(CPaintComponent, COMPONENT_PAINT)

    // A splat texture drawn with the game's random generator; empty when there is none
    // (the caller then skips the splat).
    std::string PickRandomTexture() const;
    // The name at index count x random / 32768 for a draw random in 0..32767, where count
    // is the number of names modulo 256 (so only the first count names are ever picked);
    // empty when count is 0.
    std::string PickTexture(int random) const;

    float GetScaleX() const { return ScaleX_; }
    float GetScaleY() const { return ScaleY_; }
    const std::vector<std::string>& GetSplatTextures() const { return SplatTextures_; }
    uint8_t GetNameCount() const { return NameCount_; }

private:
    float ScaleX_;
    float ScaleY_;
    std::vector<std::string> SplatTextures_;
    uint8_t NameCount_;
};
} // namespace NObject
