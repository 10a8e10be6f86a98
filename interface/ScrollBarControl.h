#pragma once
// A vertical or horizontal bar of integer positions, minimum to maximum - 1, with an arrow
// button at each end and a thumb between them. Holding an arrow steps the position one step
// every 0.2 seconds (the first step at once); a press on the track walks the thumb towards
// the place pressed; dragging the thumb follows the pointer; the wheel and the arrow keys
// step it while the bar (or the list that owns it) is active. Owners read Position directly.
//
// The bar is placed in pixels; its buttons are made once (CreateButtons) and only moved
// when the bar moves or the device is reset. A bar whose range is empty has no thumb.

#include "interface/UIControl.h"
#include "interface/UIDrawing.h"
#include "interface/UILine.h"

namespace NInterface
{
class CButtonControl;

class CScrollBarControl : public CUIControl
{
public:
    enum EOrientation : std::int32_t
    {
        VERTICAL = 0,
        HORIZONTAL = 1,
    };
    static constexpr float kMinimumThumbLength = 10.0f;
    static constexpr std::uint32_t kOutlineColor = 0xFF000000;

    CScrollBarControl();
    // Deletes the arrows and the thumb; marks the picture dead.
    ~CScrollBarControl() override;

    void Render() override;
    void OnMouseMove(const SUIMessage&) override {}
    // A left press on the track: the thumb walks towards the place pressed.
    void OnMouseDown(const SUIMessage& message) override;
    void OnMouseUp(const SUIMessage& message) override;
    // The arrow keys step the position while the bar is active.
    void OnKey(const SUIMessage& message) override;
    void OnMessage5(const SUIMessage&) override {}
    void OnResetDevice() override;
    void OnLostDevice() override;

    // Makes the two arrows and the thumb (once) and places them for the bar's rectangle.
    void CreateButtons();
    // Places the arrows, the track and the thumb for the bar's current rectangle.
    void UpdateGeometry();
    // Moves the bar (its buttons with it) when the position differs from where it is.
    void MoveTo(const NMath::Vector2& position);
    // Positions 0 .. count - 1; 0 empties the range (no thumb).
    void SetRange(std::int32_t count);
    // Clamps the index into the range, moves the thumb there; with clearJump the pending
    // track jump is forgotten.
    void SetPosition(std::int32_t index, bool clearJump = true);
    // The position under the point on the track, or -1.
    std::int32_t PositionFromPoint(const NMath::Vector2& point) const;
    // Hides the bar with its arrows and thumb.
    void Hide();

    bool HasRange() const { return Maximum > Minimum; }

    CButtonControl* EndArrow = nullptr;
    CButtonControl* StartArrow = nullptr;
    CButtonControl* Thumb = nullptr;
    std::int32_t Minimum = 0;
    std::int32_t Maximum = 1;
    std::int32_t Position = 0;
    std::int32_t Step = 1;
    // The position under the last press on the track; -1 for none.
    std::int32_t JumpTarget = -1;
    bool Dragging = false;
    // Set every frame by a list box that owns the bar while the pointer is over the list.
    bool OwnerSaysActive = false;
    float TrackStart = 0.0f;
    float TrackEnd = 0.0f;
    NMath::Vector2 ThumbPosition;
    NMath::Vector2 ThumbSize;
    std::int32_t Orientation = VERTICAL;
    float StartAngle = 0.0f;
    float EndAngle = 0.0f;
    float RepeatInterval = 0.2f;
    float RepeatTimer = 0.0f;
    RectOutline ThumbOutline{};
    RectOutline Outline{};
    CUILine Line;

private:
    CButtonControl* MakeButton(const char* definition, const char* failure);
    void UpdateThumbLength();
    void PlaceThumb();
    // One step towards the target once the repeat timer allows it.
    void StepToward(std::int32_t target);
    float Axis(const NMath::Vector2& point) const
    {
        return Orientation == VERTICAL ? point.y : point.x;
    }
};
} // namespace NInterface
