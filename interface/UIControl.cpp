/*
 * Carries messages through a tree of controls, keeps their rectangles and draws their children.
 * DispatchToChildren offers a message to descendants before their ancestors and stops at the first
 * control whose HandleMessage returns true. UpdateLayout derives pixels from fractions of the
 * parent, while UpdateRelative derives the fractions from pixels after Drag or SetAbsoluteRect. A
 * child list may change while it is being walked, so dispatch walks a copy and drawing watches
 * ChildrenChanged. The lists hold plain pointers and do not delete the controls in them.
 */
#include "interface/UIControl.h"

#include "core/GameSettings.h"
#include "core/Globals.h"
#include "core/MathHelpers.h"
#include "core/ReportHelpers.h"
#include "interface/UIManager.h"
#include "object/ObjectFactory.h"

#include <algorithm>
#include <deque>

namespace NInterface
{
namespace
{
// The copies of the child lists that DispatchToChildren walks, one per depth of the walk,
// kept between messages so that a frame's dispatching allocates nothing once they have grown.
class CChildSnapshot
{
public:
    // Copies into the list for the current depth: a walk of the root uses list 0, the walk of a
    // child inside it list 1, and the next child's walk reuses list 1. Pool and depth are shared
    // without a lock, so walks belong on one thread.
    explicit CChildSnapshot(const std::vector<CUIControl*>& children)
    {
        // One new list is enough, as the depth rises by one at a time.
        if (Pool().size() <= Depth())
        {
            Pool().emplace_back();
        }
        Items_ = &Pool()[Depth()];
        Items_->assign(children.begin(), children.end());
        ++Depth();
    }
    ~CChildSnapshot() { --Depth(); }
    // A copy would lower the depth a second time when it is destroyed.
    CChildSnapshot(const CChildSnapshot&) = delete;
    CChildSnapshot& operator=(const CChildSnapshot&) = delete;

    const std::vector<CUIControl*>& Items() const { return *Items_; }

private:
    // A deque: growing it never moves the lists of the walks in progress.
    static std::deque<std::vector<CUIControl*>>& Pool()
    {
        static std::deque<std::vector<CUIControl*>> pool;
        return pool;
    }
    static std::size_t& Depth()
    {
        static std::size_t depth = 0;
        return depth;
    }

    std::vector<CUIControl*>* Items_ = nullptr;
};

NMath::Vector2 MousePosition()
{
    return g_pUIManager ? g_pUIManager->MousePosition : NMath::Vector2();
}

bool IsPointerMessage(std::int32_t type)
{
    return type == UI_MOUSE_MOVE || type == UI_BUTTON_DOWN || type == UI_BUTTON_UP;
}

bool IsButtonIndex(std::int32_t button)
{
    return button >= 0 && button < kMouseButtonCount;
}

// One axis of UpdateRelative; a parent without extent on that axis leaves it as it is
// rather than dividing by zero.
void RelativeAxis(float absolute, float size, float parentAbsolute, float parentSize,
                  float& relative, float& relativeSize)
{
    if (parentSize == 0.0f)
    {
        return;
    }
    // A parent at 100 with width 400 and a control at 200 with width 100 give 0.25 for both.
    relative = (absolute - parentAbsolute) / parentSize;
    relativeSize = size / parentSize;
}
} // namespace

// Only the list goes: the children are not deleted, and a derived class that owns a picture must
// release it itself.
CUIControl::~CUIControl()
{
    Children.clear();
}

// True means the message is used up and dispatch stops; a PassThrough control acts on a pointer
// message yet lets it travel on.
bool CUIControl::HandleMessage(const SUIMessage& message)
{
    switch (message.Type)
    {
    case UI_MOUSE_MOVE:
        if (!Visible)
        {
            return false;
        }
        // A control dragged with the left button follows the mouse outside itself too.
        if (!HeldButtons[0] && !HitTest(MousePosition()))
        {
            return false;
        }
        OnMouseMove(message);
        return !PassThrough;
    case UI_BUTTON_DOWN:
    {
        const std::int32_t button = message.Button();
        if (!Visible || !IsButtonIndex(button) || !HitTest(MousePosition()))
        {
            return false;
        }
        HeldButtons[button] = true;
        if (g_pUIManager)
        {
            g_pUIManager->NotePressed(this, button);
        }
        // Runs before SetFocus, so a handler must not count on this press having moved the focus
        // yet.
        OnMouseDown(message);
        // A menu item keeps the focus where it is (on its menu).
        if (Type != CONTROL_MENU_ITEM && g_pUIManager)
        {
            g_pUIManager->SetFocus(this);
        }
        return !PassThrough;
    }
    case UI_BUTTON_UP:
    {
        const std::int32_t button = message.Button();
        if (!Visible || !IsButtonIndex(button))
        {
            return false;
        }
        // Cleared before the hit test, so that a release outside the control also ends the hold
        // that HandleMessage checks on mouse moves.
        HeldButtons[button] = false;
        if (!HitTest(MousePosition()))
        {
            return false;
        }
        OnMouseUp(message);
        return !PassThrough;
    }
    case UI_KEY:
        // Every visible control sees every key; those that care test their own focus.
        if (Visible)
        {
            OnKey(message);
        }
        return false;
    case UI_MESSAGE5:
        if (Visible)
        {
            OnMessage5(message);
        }
        return false;
    case UI_RESET_DEVICE:
        // Device messages skip the Visible test, since a hidden control's drawing resources need
        // the same treatment.
        OnResetDevice();
        return false;
    case UI_LOST_DEVICE:
        OnLostDevice();
        return false;
    case UI_IGNORED:
        return false;
    default:
        LogError("Illegal message received by UI control");
        return false;
    }
}

bool CUIControl::DispatchToChildren(const SUIMessage& message)
{
    if (Children.empty())
    {
        return false;
    }
    const bool pointer = IsPointerMessage(message.Type);
    const CChildSnapshot snapshot(Children);
    for (CUIControl* child : snapshot.Items())
    {
        // A hidden child shuts its whole subtree off from pointer messages only; other messages
        // still go down into it.
        if (!child || (pointer && !child->Visible))
        {
            continue;
        }
        // Earlier children are asked first, which matches RenderChildren drawing them last, on
        // top.
        if (child->DispatchToChildren(message) || child->HandleMessage(message))
        {
            return true;
        }
    }
    return false;
}

void CUIControl::PlaceFromRelative()
{
    if (Parent)
    {
        AbsolutePosition.x =
            RelativePosition.x * Parent->AbsoluteSize.x + Parent->AbsolutePosition.x;
        AbsolutePosition.y =
            RelativePosition.y * Parent->AbsoluteSize.y + Parent->AbsolutePosition.y;
        AbsoluteSize.x = Parent->AbsoluteSize.x * RelativeSize.x;
        AbsoluteSize.y = Parent->AbsoluteSize.y * RelativeSize.y;
    }
    else if (Id == kRootId)
    {
        // The root takes the screen's size, on which the fractions below it rest; any other
        // control without a parent keeps its rectangle.
        AbsolutePosition = {0.0f, 0.0f};
        AbsoluteSize = {float(g_Settings.uScreenWidth), float(g_Settings.uScreenHeight)};
    }
}

void CUIControl::UpdateLayout()
{
    if (Relative)
    {
        // Comes before the children, whose pixels are worked out from this rectangle.
        PlaceFromRelative();
    }
    for (CUIControl* child : Children)
    {
        if (child)
        {
            child->UpdateLayout();
        }
    }
}

void CUIControl::UpdateRelative()
{
    if (!Relative)
    {
        // This path returns without laying out the children, which is why Drag and SetAbsoluteRect
        // do so themselves.
        RelativePosition = {0.0f, 0.0f};
        RelativeSize = {1.0f, 1.0f};
        return;
    }
    if (Parent)
    {
        RelativeAxis(AbsolutePosition.x, AbsoluteSize.x, Parent->AbsolutePosition.x,
                     Parent->AbsoluteSize.x, RelativePosition.x, RelativeSize.x);
        RelativeAxis(AbsolutePosition.y, AbsoluteSize.y, Parent->AbsolutePosition.y,
                     Parent->AbsoluteSize.y, RelativePosition.y, RelativeSize.y);
    }
    else if (Id == kRootId)
    {
        RelativePosition = {0.0f, 0.0f};
        RelativeSize = {1.0f, 1.0f};
    }
    for (CUIControl* child : Children)
    {
        if (child)
        {
            child->UpdateLayout();
        }
    }
}

bool CUIControl::HitTest(const NMath::Vector2& point) const
{
    return point.x >= AbsolutePosition.x && point.x <= AbsolutePosition.x + AbsoluteSize.x &&
           point.y >= AbsolutePosition.y && point.y <= AbsolutePosition.y + AbsoluteSize.y;
}

void CUIControl::Drag(const NMath::Vector2& delta)
{
    AbsolutePosition = AbsolutePosition + delta;
    int left = 0, top = 0;
    int right = int(g_Settings.uScreenWidth), bottom = int(g_Settings.uScreenHeight);
    if (Parent)
    {
        left = int(Parent->AbsolutePosition.x);
        top = int(Parent->AbsolutePosition.y);
        right = int(Parent->AbsolutePosition.x + Parent->AbsoluteSize.x);
        bottom = int(Parent->AbsolutePosition.y + Parent->AbsoluteSize.y);
    }
    ClampToRect(AbsolutePosition.x, AbsolutePosition.y, left, top, right, bottom, AbsoluteSize.x,
                AbsoluteSize.y);
    // Follows ClampToRect, so that the fractions describe where the control ended up.
    UpdateRelative();
    for (CUIControl* child : Children)
    {
        if (child)
        {
            child->UpdateLayout();
        }
    }
}

void CUIControl::SetAbsoluteRect(const NMath::Vector2& position, const NMath::Vector2& size)
{
    AbsolutePosition = position;
    AbsoluteSize = size;
    if (Relative)
    {
        // Already lays out the children of a relative control, hence the early return.
        UpdateRelative();
        return;
    }
    for (CUIControl* child : Children)
    {
        if (child)
        {
            child->UpdateLayout();
        }
    }
}

void CUIControl::RenderChildren()
{
    Drawing = true;
    for (std::size_t i = Children.size(); i-- > 0;)
    {
        // Guards against a list that was shortened without ChildrenChanged being set.
        if (i >= Children.size())
        {
            break;
        }
        if (CUIControl* child = Children[i])
        {
            child->Render();
        }
        // A removal shifts the indices, so the walk ends here and the remaining children wait for
        // the next frame.
        if (ChildrenChanged)
        {
            break;
        }
    }
    Drawing = false;
    ChildrenChanged = false;
}

void CUIControl::ReleaseSpriteObject()
{
    if (SpriteObject && g_pObjectFactory)
    {
        g_pObjectFactory->DestroyObject(SpriteObject);
    }
    // Forgetting the pointer makes a second call harmless.
    SpriteObject = nullptr;
}

void AddChild(CUIControl* parent, CUIControl* child)
{
    if (!parent || !child)
    {
        return;
    }
    // The child goes to the end of the list, so it is drawn beneath its siblings and asked last.
    // It is not taken out of a former parent's list, so the caller does that first.
    child->Parent = parent;
    parent->Children.push_back(child);
}

void RemoveChild(CUIControl* parent, CUIControl* child)
{
    if (!parent || !child)
    {
        return;
    }
    // Matches by Id rather than by pointer and takes the first hit, so siblings need distinct Ids.
    // The child is not deleted, and its Parent is left as it was.
    const auto found =
        std::find_if(parent->Children.begin(), parent->Children.end(),
                     [child](const CUIControl* c) { return c && c->Id == child->Id; });
    if (found == parent->Children.end())
    {
        return;
    }
    parent->Children.erase(found);
    if (parent->Drawing)
    {
        parent->ChildrenChanged = true;
    }
}

void SetTexture(CUIControl* control, NObject::CGameObject* object)
{
    // The control owns its picture, so the old one is destroyed on a change. Setting the same
    // object again must stop here, or it would be destroyed and then kept.
    if (!control || control->SpriteObject == object)
    {
        return;
    }
    if (control->SpriteObject && g_pObjectFactory)
    {
        g_pObjectFactory->DestroyObject(control->SpriteObject);
    }
    control->SpriteObject = object;
}
} // namespace NInterface
