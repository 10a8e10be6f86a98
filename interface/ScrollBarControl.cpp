/*
 * A scroll bar made of two arrow buttons, a track and a thumb, choosing one of a range of whole
 * positions. The rectangle and range determine the track and thumb through UpdateGeometry,
 * UpdateThumbLength and PlaceThumb, and changes of position go through SetPosition, which clamps
 * them. Mouse presses on the track only record JumpTarget; Render does the actual stepping, reads
 * the arrows, wheel and drag, and then draws. The rectangle has to be set before UpdateGeometry,
 * and the range before a position that should be kept.
 */
#include "interface/ScrollBarControl.h"

#include "core/Globals.h"
#include "core/ReportHelpers.h"
#include "graphics/SpriteComponent.h"
#include "interface/ButtonControl.h"
#include "interface/UIManager.h"
#include "object/GameObject.h"
#include "object/ObjectFactory.h"
#include "platform/InputState.h"
#include "platform/Keys.h"

#include <algorithm>

namespace NInterface
{
namespace
{
constexpr float kPi = 3.14159265358979f;
constexpr std::uint32_t kButtonNormal = 0xFFC6C6C6;
constexpr std::uint32_t kButtonHover = 0xFFA5A5A5;
constexpr std::uint32_t kButtonPressed = 0xFF7F7F7F;

bool IsPressed(const CButtonControl* button)
{
    return button && button->State == CButtonControl::STATE_PRESSED;
}

// Sets the angle, in radians, on the button's own sprite. A button without a picture or sprite is
// left as it is.
void TurnPicture(CButtonControl* button, float angle)
{
    if (!button || !button->SpriteObject)
    {
        return;
    }
    if (NObject::CSpriteComponent* sprite = NObject::CSpriteComponent::Of(*button->SpriteObject))
    {
        sprite->Rotation = angle;
    }
}

// Takes the pointer by reference so that the member itself becomes null. Deleting null does
// nothing, so buttons that were never made need no test.
void DeleteButton(CButtonControl*& button)
{
    delete button;
    button = nullptr;
}
} // namespace

CScrollBarControl::CScrollBarControl()
{
    Type = CONTROL_SCROLL_BAR;
    Relative = false;
}

CScrollBarControl::~CScrollBarControl()
{
    // Without walking the child list: other children may be gone already.
    Children.clear();
    // The bar owns these three, made with new in MakeButton. With the child list already emptied,
    // they are deleted here by name.
    DeleteButton(StartArrow);
    DeleteButton(EndArrow);
    DeleteButton(Thumb);
    ReleaseSpriteObject();
}

// Creates a button as a child of the bar. A missing picture is only logged: the button is still
// returned and works without one.
CButtonControl* CScrollBarControl::MakeButton(const char* definition, const char* failure)
{
    auto* button = new CButtonControl();
    button->Id = g_pUIManager ? g_pUIManager->TakeNextControlId() : 0;
    AddChild(this, button);
    button->Visible = true;
    button->Relative = true;
    button->NormalColor = kButtonNormal;
    button->HoverColor = kButtonHover;
    button->PressedColor = kButtonPressed;
    button->Border = true;
    button->BorderColor = kOutlineColor;
    NObject::CGameObject* picture =
        g_pObjectFactory ? g_pObjectFactory->CreateObject(definition) : nullptr;
    if (!picture)
    {
        LogError(failure);
    }
    SetTexture(button, picture);
    return button;
}

// Creates just the buttons that do not exist yet, so a repeated call keeps the old ones and
// refreshes the angles and geometry.
void CScrollBarControl::CreateButtons()
{
    // Both arrows share one picture. Unturned it serves the start of a vertical bar, half a turn
    // gives the other end, and a horizontal bar uses three quarters and one quarter of a turn.
    if (Orientation == VERTICAL)
    {
        StartAngle = 0.0f;
        EndAngle = kPi;
    }
    else
    {
        StartAngle = kPi * 1.5f;
        EndAngle = kPi * 0.5f;
    }
    if (!StartArrow)
    {
        StartArrow = MakeButton("ScrollBarArrow", "Cannot create arrow for scroll bar");
    }
    if (!EndArrow)
    {
        EndArrow = MakeButton("ScrollBarArrow", "Cannot create arrow for scroll bar");
    }
    if (!StartArrow || !EndArrow)
    {
        LogError("Could not create the arrow buttons for the scroll bar");
    }
    if (!Thumb)
    {
        Thumb = MakeButton("UIWindow", "Could not create thumb button for scrollbar");
    }
    if (!Thumb)
    {
        LogError("Could nor create the thumb button for the scroll bar");
    }
    UpdateGeometry();
}

// Derives everything from the absolute rectangle. The arrows are squares as wide as the bar is
// thick, and the track lies between them. A horizontal bar at x 100, 200 wide and 15 high has
// arrows at 100 and 285 and a track from 115 to 285.
void CScrollBarControl::UpdateGeometry()
{
    const float x = AbsolutePosition.x, y = AbsolutePosition.y;
    const float width = AbsoluteSize.x, height = AbsoluteSize.y;
    const float side = Orientation == VERTICAL ? width : height;
    const NMath::Vector2 square(side, side);
    const NMath::Vector2 endCorner = Orientation == VERTICAL
                                         ? NMath::Vector2(x, y + height - width)
                                         : NMath::Vector2(x + width - height, y);
    if (StartArrow)
    {
        StartArrow->SetAbsoluteRect({x, y}, square);
    }
    if (EndArrow)
    {
        EndArrow->SetAbsoluteRect(endCorner, square);
    }
    if (Orientation == VERTICAL)
    {
        TrackStart = y + side;
        TrackEnd = endCorner.y;
        // Only the coordinate across the bar is set here; PlaceThumb sets the one along it.
        ThumbPosition.x = x;
    }
    else
    {
        TrackStart = x + side;
        TrackEnd = endCorner.x;
        ThumbPosition.y = y;
    }
    Outline = GetRectOutline(AbsolutePosition, AbsoluteSize);
    // The length needs the new track, and the placing needs the new length, so this order must
    // stay.
    UpdateThumbLength();
    PlaceThumb();
}

// The thumb is as long as one position's share of the track, but never below the minimum. A track
// of 170 with 20 positions gives 8.5 pixels, or kMinimumThumbLength if that is larger.
void CScrollBarControl::UpdateThumbLength()
{
    const float across = Orientation == VERTICAL ? AbsoluteSize.x : AbsoluteSize.y;
    // An empty range has no thumb to size (and nothing to divide by).
    const float length = HasRange() ? std::max((TrackEnd - TrackStart) / float(Maximum - Minimum),
                                               kMinimumThumbLength)
                                    : kMinimumThumbLength;
    ThumbSize =
        Orientation == VERTICAL ? NMath::Vector2(across, length) : NMath::Vector2(length, across);
}

void CScrollBarControl::PlaceThumb()
{
    if (!HasRange())
    {
        return;
    }
    const float length = Orientation == VERTICAL ? ThumbSize.y : ThumbSize.x;
    // On a track from 115 to 285 with 20 positions, position 10 starts at 115 + 10 * 170 / 20 =
    // 200.
    float offset =
        TrackStart + float(Position) * (TrackEnd - TrackStart) / float(Maximum - Minimum);
    // A thumb lengthened to the minimum could run into the end arrow at the last positions, so it
    // is pushed back to finish at the track's end.
    if (TrackEnd < offset + length)
    {
        offset = TrackEnd - length;
    }
    (Orientation == VERTICAL ? ThumbPosition.y : ThumbPosition.x) = offset;
    if (Thumb)
    {
        Thumb->SetAbsoluteRect(ThumbPosition, ThumbSize);
    }
    ThumbOutline = GetRectOutline(ThumbPosition, ThumbSize);
}

void CScrollBarControl::MoveTo(const NMath::Vector2& position)
{
    if (position == AbsolutePosition)
    {
        return;
    }
    SetAbsoluteRect(position, AbsoluteSize);
    UpdateGeometry();
}

// Makes the valid positions 0 to count - 1; a negative count acts as 0. The current position is
// kept when it still fits: 30 becomes 19 under a count of 20. The thumb is hidden until Render
// next runs with a range.
void CScrollBarControl::SetRange(std::int32_t count)
{
    Minimum = 0;
    Maximum = std::max(count, 0);
    if (Thumb)
    {
        Thumb->Visible = false;
    }
    if (Maximum > 0)
    {
        UpdateThumbLength();
        SetPosition(Position, false);
    }
    else
    {
        SetPosition(0);
    }
}

// The one place where a position is clamped, so callers may pass values beyond either end. By
// default it also cancels a running jump; StepToward passes false, because it is what carries the
// jump out.
void CScrollBarControl::SetPosition(std::int32_t index, bool clearJump)
{
    if (clearJump)
    {
        JumpTarget = -1;
    }
    if (!HasRange())
    {
        Position = Minimum;
        return;
    }
    Position = std::clamp(index, Minimum, Maximum - 1);
    PlaceThumb();
}

// Finds the position whose share of the track holds the point, or -1 with no range or off the
// track, the ends included. Only the coordinate along the bar counts. On a track from 115 to 285
// with 20 positions a share is 8.5, so 210 falls in position 11, which spans 208.5 to 217.
std::int32_t CScrollBarControl::PositionFromPoint(const NMath::Vector2& point) const
{
    const float c = Axis(point);
    if (!HasRange() || !(TrackStart < c && c < TrackEnd))
    {
        return -1;
    }
    const float cell = (TrackEnd - TrackStart) / float(Maximum - Minimum);
    for (std::int32_t i = Minimum; i < Maximum; ++i)
    {
        const float start = TrackStart + float(i) * cell;
        if (start <= c && c <= start + cell)
        {
            return i;
        }
    }
    return -1;
}

// Moves one Step toward the target, at most once per RepeatInterval. Render advances the timer, so
// calling this every frame gives a steady repeat while a button is held.
void CScrollBarControl::StepToward(std::int32_t target)
{
    if (RepeatTimer < RepeatInterval || target == Position)
    {
        return;
    }
    RepeatTimer = 0.0f;
    SetPosition(Position + (target > Position ? Step : -Step), false);
}

// The arrows and thumb have their own visible flags, so all are cleared. Render sets them again
// only while the bar itself is visible.
void CScrollBarControl::Hide()
{
    Visible = false;
    for (CButtonControl* button : {StartArrow, EndArrow, Thumb})
    {
        if (button)
        {
            button->Visible = false;
        }
    }
}

// Handles input as well as drawing. Arrows, wheel, jump and drag are applied first, so the thumb
// is drawn where this frame's input put it.
void CScrollBarControl::Render()
{
    // A hidden bar draws nothing, its arrows and thumb included.
    if (!Visible)
    {
        return;
    }
    Drawing = true;
    bool active = false;
    if (!HasRange())
    {
        if (Thumb)
        {
            Thumb->Visible = false;
        }
        Dragging = false;
    }
    else
    {
        if (Thumb)
        {
            Thumb->Visible = true;
        }
        Dragging = IsPressed(Thumb);
        active = Focused || (Thumb && Thumb->Focused);
    }
    // The timer stops growing once it has passed the interval.
    if (RepeatTimer <= RepeatInterval)
    {
        RepeatTimer += g_FrameDelta;
    }
    for (CButtonControl* arrow : {StartArrow, EndArrow})
    {
        if (arrow)
        {
            arrow->Visible = true;
            TurnPicture(arrow, arrow == StartArrow ? StartAngle : EndAngle);
            active = active || arrow->Focused;
        }
    }
    // A held arrow replaces a jump in progress and walks toward its end of the range.
    if (IsPressed(StartArrow))
    {
        JumpTarget = -1;
        StepToward(Minimum);
    }
    if (IsPressed(EndArrow))
    {
        JumpTarget = -1;
        StepToward(Maximum - 1);
    }
    const NPlatform::CInputState* input = g_pUIManager ? g_pUIManager->GetInputState() : nullptr;
    // The wheel counts only while the bar, one of its buttons or its owner is active. Its sign
    // alone matters: one Step per frame, with a positive value moving toward the start.
    if ((active || OwnerSaysActive) && HasRange() && input)
    {
        if (input->MouseState.Wheel > 0)
        {
            SetPosition(Position - Step);
        }
        else if (input->MouseState.Wheel < 0)
        {
            SetPosition(Position + Step);
        }
    }
    // With Minimum at 0, the value -1 fails this test and means no jump. After arrival the target
    // stays set, but StepToward does nothing until the button is released.
    if (JumpTarget >= Minimum && JumpTarget < Maximum)
    {
        StepToward(JumpTarget);
    }
    if (!IsPressed(StartArrow) && !IsPressed(EndArrow) && JumpTarget == -1)
    {
        // The next press steps at once.
        RepeatTimer = RepeatInterval;
    }
    if (Dragging && g_pUIManager)
    {
        const std::int32_t under = PositionFromPoint(g_pUIManager->MousePosition);
        // Off the ends of the track the position stays where it was, and the drag goes on while
        // the thumb is pressed.
        if (under != -1)
        {
            SetPosition(under);
        }
    }
    // Background, then buttons, then outlines, so the outlines lie on top of the pictures.
    DrawTexturedRect(AbsolutePosition, SpriteObject, AbsoluteSize, Color, true);
    RenderChildren();
    Line.DrawStrip(Outline.data(), int(Outline.size()), kOutlineColor);
    if (Thumb && Thumb->Visible && Maximum != 0)
    {
        Line.DrawStrip(ThumbOutline.data(), int(ThumbOutline.size()), kOutlineColor);
    }
}

// Only notes where to go; Render then steps there while the button is held. A press off the track
// gives -1, which is no jump.
void CScrollBarControl::OnMouseDown(const SUIMessage& message)
{
    if (message.Button() == 0 && g_pUIManager)
    {
        JumpTarget = PositionFromPoint(g_pUIManager->MousePosition);
    }
}

void CScrollBarControl::OnMouseUp(const SUIMessage& message)
{
    if (message.Button() == 0)
    {
        JumpTarget = -1;
    }
}

void CScrollBarControl::OnKey(const SUIMessage& message)
{
    if (!Focused && !OwnerSaysActive)
    {
        return;
    }
    // Right and down raise the position, left and up lower it, whichever way the bar lies.
    switch (message.Code())
    {
    case NKey::UiKeyCode(NKey::Right):
    case NKey::UiKeyCode(NKey::Down):
        SetPosition(Position + Step);
        break;
    case NKey::UiKeyCode(NKey::Left):
    case NKey::UiKeyCode(NKey::Up):
        SetPosition(Position - Step);
        break;
    default:
        break;
    }
}

void CScrollBarControl::OnResetDevice()
{
    Line.OnResetDevice();
    // The layout comes first, since UpdateGeometry works from the rectangle it leaves.
    UpdateLayout();
    UpdateGeometry();
}

void CScrollBarControl::OnLostDevice()
{
    Line.OnLostDevice();
}
} // namespace NInterface
