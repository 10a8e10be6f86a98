#pragma once
// The base of every on-screen control: its rectangle relative to its parent (fractions) and
// absolute (pixels), its place in the tree of controls, its picture (a sprite object) and the
// one routine that turns a UI message into a call of the right handler.
//
// The tree: a control's children are not owned by it (the UI manager owns every control the
// factories make). The first child is the front one: it is drawn last and offered input
// first. A message is delivered to a tree by the root's DispatchToChildren and, only when
// no control consumed it, the root's own HandleMessage (CUIManager::SendMessage).
//
// Mouse messages (move, press, release) skip the whole subtree of a hidden control, so
// nothing hidden, nor anything inside it, can be hit; keys and the device's loss and reset
// still reach every control.

#include "core/NMathTypes.h"
#include "interface/UIMessage.h"

#include <cstdint>
#include <vector>

namespace NObject
{
class CGameObject;
}

namespace NInterface
{
// Class numbers (CUIControl::Type).
enum EControlType : std::int32_t
{
    CONTROL_BUTTON = 0,
    CONTROL_LIST_BOX = 2,
    CONTROL_LIST_ITEM = 3,
    CONTROL_MENU = 4,
    CONTROL_MENU_ITEM = 5,
    CONTROL_SCROLL_BAR = 7,
    CONTROL_TEXT_BOX = 9,
    CONTROL_LABEL = 10,
    CONTROL_WINDOW = 11,
    CONTROL_BASE = 13,
};

inline constexpr int kMouseButtonCount = 4;
// The root window's id: the first one the UI manager hands out.
inline constexpr std::int32_t kRootId = 1;

class CUIControl
{
public:
    CUIControl() = default;
    // Empties the child list; deletes nothing.
    virtual ~CUIControl() = 0;
    CUIControl(const CUIControl&) = delete;
    CUIControl& operator=(const CUIControl&) = delete;

    // Every frame, from the parent's Render: the control, then its children back to front.
    virtual void Render() = 0;
    virtual void OnMouseMove(const SUIMessage& message) = 0;
    virtual void OnMouseDown(const SUIMessage& message) = 0;
    // A release inside the control: a click.
    virtual void OnMouseUp(const SUIMessage& message) = 0;
    virtual void OnKey(const SUIMessage& message) = 0;
    virtual void OnMessage5(const SUIMessage& message) = 0;
    virtual void OnResetDevice() = 0;
    virtual void OnLostDevice() = 0;

    // The control's own handling of one message; true when it is consumed (offered to no
    // other control).
    bool HandleMessage(const SUIMessage& message);
    // Offers the message to the subtree below this control, front first and deepest first;
    // true as soon as one control consumed it. Works on a copy of each child list, so a
    // handler may add, remove or reorder children.
    bool DispatchToChildren(const SUIMessage& message);

    // The absolute rectangle from the relative one, then every child. A control placed in
    // pixels (Relative clear) keeps its absolute rectangle: only its children are laid out.
    void UpdateLayout();
    // The absolute rectangle from the relative one, for this control only, whatever its
    // Relative flag: the factories place every new control so, before UpdateLayout.
    void PlaceFromRelative();
    // The relative rectangle from the absolute one, then the children laid out. A control
    // placed in pixels gets (0, 0, 1, 1) and its children are left alone.
    void UpdateRelative();
    // The point lies inside the absolute rectangle, edges included.
    bool HitTest(const NMath::Vector2& point) const;
    // Moves the control by a pixel delta, kept inside its parent (or the screen).
    void Drag(const NMath::Vector2& delta);
    // Sets the absolute position and size, then UpdateRelative when the control is
    // relative, else lays out its children (code that moves a control goes through here).
    void SetAbsoluteRect(const NMath::Vector2& position, const NMath::Vector2& size);

    NMath::Vector2 RelativePosition;
    NMath::Vector2 AbsolutePosition;
    NMath::Vector2 RelativeSize;
    NMath::Vector2 AbsoluteSize;
    std::int32_t Id = 0;
    // Hidden controls get no mouse or key messages and draw nothing.
    bool Visible = false;
    // Set by the UI manager's SetFocus.
    bool Focused = false;
    // The handlers still run, but the message is reported as not consumed.
    bool PassThrough = false;
    // Laid out from the relative rectangle (and its sprite stretched to its size); clear for
    // controls placed in pixels.
    bool Relative = true;
    // Set by RemoveChild while this control is drawing its children.
    bool ChildrenChanged = false;
    bool Drawing = false;
    std::int32_t Type = CONTROL_BASE;
    std::uint32_t Color = 0xFFFFFFFF;
    CUIControl* Parent = nullptr;
    // Not owned; Children.front() is the front child.
    std::vector<CUIControl*> Children;
    // The game object whose sprite draws the control's picture (see SetTexture).
    NObject::CGameObject* SpriteObject = nullptr;
    // Per mouse button: pressed inside this control and not yet released.
    bool HeldButtons[kMouseButtonCount] = {};

protected:
    // Draws the children back to front (the front child last, on top), stopping when a
    // child's handler changed the list; clears the drawing flags afterwards.
    void RenderChildren();
    // Marks the sprite object dead through the object factory (the concrete destructors).
    void ReleaseSpriteObject();
};

// Sets the child's parent and appends it at the back of the parent's children (nothing for a
// null parent).
void AddChild(CUIControl* parent, CUIControl* child);
// Removes the first child whose id equals the child's; flags the parent's children as
// changed when it is drawing.
void RemoveChild(CUIControl* parent, CUIControl* child);
// Replaces the control's sprite object; the previous one is marked dead. Null leaves the
// control without a picture. Whoever wants a control's picture gone calls this with null,
// never the object factory directly: the control would keep a pointer to a freed object.
void SetTexture(CUIControl* control, NObject::CGameObject* object);
} // namespace NInterface
