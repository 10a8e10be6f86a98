#pragma once
// One entry of a popup menu: a caption that runs a response when clicked, an entry that
// opens a submenu when the pointer rests on it for half a second (and closes it when the
// pointer has rested elsewhere in the menu for as long), or a separator line. The entry
// draws itself with its menu's font, colours and highlight picture.
//
// The object the menu was opened on is kept by id and looked up when the entry is clicked,
// so a response never sees an object that was destroyed while the menu was open (it gets
// null then).

#include "interface/UIControl.h"
#include "interface/UILine.h"

#include <array>
#include <functional>
#include <string>

namespace NInterface
{
class CMenuControl;

// What an entry runs when clicked: its caption and the object the menu was opened on (null
// when there was none or it is gone).
using MenuResponse = std::function<void(const std::string& caption, NObject::CGameObject* object)>;

class CMenuItemControl : public CUIControl
{
public:
    enum EKind : std::int32_t
    {
        KIND_ENTRY = 0,
        KIND_SEPARATOR = 1,
    };
    // How long the pointer rests on an entry before its submenu opens, and elsewhere in the
    // menu before it closes again.
    static constexpr float kSubmenuDelay = 0.5f;

    CMenuItemControl();
    ~CMenuItemControl() override;

    void Render() override;
    void OnMouseMove(const SUIMessage&) override {}
    void OnMouseDown(const SUIMessage&) override {}
    // Button 0 on an entry with a response: the response, then every popup closes.
    void OnMouseUp(const SUIMessage& message) override;
    void OnKey(const SUIMessage&) override {}
    void OnMessage5(const SUIMessage&) override {}
    void OnResetDevice() override;
    void OnLostDevice() override;

    // An entry, hidden, of size (width + 25) x height.
    void SetCaption(const std::string& caption, float width, float height, MenuResponse response,
                    CMenuControl* submenu);
    // A separator, hidden, 100 x 5.
    void MakeSeparator();

    // The menu this item is in (its parent, when that is a menu), or null.
    CMenuControl* GetMenu() const;
    // The object the menu was opened on, when it still exists.
    NObject::CGameObject* GetUserData() const;
    void SetUserData(NObject::CGameObject* object);

    std::int32_t Kind = KIND_ENTRY;
    std::int32_t Hovered = 0;
    std::string Caption;
    CMenuControl* Submenu = nullptr;
    CUILine SeparatorLine;
    std::array<NMath::Vector2, 2> SeparatorPoints{};
    float HoverTime = 0.0f;
    float LeaveTime = 0.0f;
    bool HighlightShown = false;
    MenuResponse Response;
    // The id of the object the menu was opened on; 0 for none.
    std::int32_t UserDataId = 0;

private:
    void RenderEntry(CMenuControl& menu);
    void RenderSeparator(const CMenuControl& menu);
};
} // namespace NInterface
