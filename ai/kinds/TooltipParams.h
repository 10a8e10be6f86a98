#pragma once
// The parameters of "TooltipFSM" (children of the level's "StateMachine" element), also kept
// and written back by the editor: "Radius" (a squared distance), an empty "Once" element,
// "Position" (attributes "x", "y"), "FontSize", "TextColor", "BackgroundColor", "Duration",
// the optional "NoobTimer" and "Image" (the picture's file name as text).

#include "core/Color.h"

#include <string>

class TiXmlElement;

namespace NAI::NStateMachine
{
struct TooltipParams
{
    // The player is near while the squared distance to the owner is below this.
    float Radius = 0.0f;
    bool Once = false;
    // Seconds the player must spend near before the first showing; counts down.
    float NoobTimer = 0.0f;
    // The screen point the picture is centred on; negative counts from the right or bottom.
    int PositionX = 0;
    int PositionY = 0;
    // Kept and written back; they change nothing on the screen.
    int FontSize = 0;
    NMath::ColorF TextColor{0.0f, 0.0f, 0.0f, 1.0f};
    NMath::ColorF BackgroundColor{1.0f, 1.0f, 1.0f, 1.0f};
    // Seconds the picture stays fully shown at least.
    float Duration = 0.0f;
    std::string Image;
};

// A missing element leaves its field as it was.
void ReadTooltipParams(const TiXmlElement& element, TooltipParams& params);
} // namespace NAI::NStateMachine
