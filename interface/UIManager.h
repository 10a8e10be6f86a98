#pragma once
// The one user-interface manager. It owns every control the factories make and the root
// window they hang from, keeps the mouse pointer and its position, the focus, the next
// control id, the named popup menus, and the one modal dialog. Every frame the main loop
// runs Update (the "UI" stage: the pointer follows the mouse, the modal dialog is updated,
// and the mouse's moves, presses and releases go into the tree) and the renderer runs
// RenderUserInterface (the tree, then the pointer over it). Typed characters and the arrow
// keys reach it through OnChar.
//
// The mouse pointer operations (CreateMousePointer .. UpdateMousePointer) are in
// MousePointer.cpp.

#include "core/NMathTypes.h"
#include "graphics/UserInterfaceRenderer.h"
#include "interface/UIMessage.h"
#include "interface/UIWindow.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace NObject
{
class CGameObject;
}
namespace NPlatform
{
class CInputState;
}
namespace NInterface
{
class IMenuHost;
class CUIControl;
class CWindowControl;
class CMenuControl;
} // namespace NInterface

// The number of title screens the title sequence shows; 2 unless changed before the UI
// manager is made.
extern int g_LogoCount;

class CUIManager final : public NGraphics::IUserInterfaceRenderer
{
public:
    using PopupMap = std::map<std::string, NInterface::CMenuControl*>;
    // Told when a modal window stops being the modal window (closed or replaced), before it
    // is deleted.
    using ModalClosedListener = std::function<void(NInterface::CUIWindow*)>;

    // The two-logos flag from the logo count.
    CUIManager();
    // Deletes the modal window and every control; empties the popup map.
    ~CUIManager();
    CUIManager(const CUIManager&) = delete;
    CUIManager& operator=(const CUIManager&) = delete;

    // Start-up, after the object factory: the mouse pointer, the root window (id 1, the
    // whole back buffer) and the popup menus of "Game Data\UI Definitions\"; the renderer
    // then draws the UI.
    bool Init();
    // The "UI" stage.
    void Update();
    // From the renderer each frame: the tree, then the pointer.
    void RenderUserInterface() override;
    // A typed character (32..126, 8 Backspace, 13 Enter, 27 Escape) or a key code above 255
    // (the arrow keys) as a key message to the tree; any other code is dropped.
    void OnChar(int code);
    // Message 7 to the tree.
    void OnLostDevice() override;
    // The root window to the new back buffer, then message 6 to the tree; the head-up
    // display's pictures again.
    void OnResetDevice() override;
    // A level change restored the renderer's lists: the head-up display's pictures again.
    void OnRenderListsRestored() override;

    // The control gets the focus, and it and every ancestor come to the front of their
    // parents' children.
    void SetFocus(NInterface::CUIControl* control);
    // Closes every popup, then opens the named one at the pointer for the object (an unknown
    // name opens nothing).
    void OpenPopup(const std::string& name, NObject::CGameObject* object);
    void CloseAllPopups();
    // An open menu under the root contains the point.
    bool IsOverPopup(const NMath::Vector2& point) const;

    // Installs the dialog (the manager owns it). A dialog already there is closed first (its
    // Close runs). With modal clear the dialog is updated without setting the modal flag.
    void SetModalWindow(std::unique_ptr<NInterface::CUIWindow> window, bool modal = true);
    // Closes the modal window through its own Close (which hides its controls) and clears
    // the modal flag.
    void CloseModalWindow();
    // What a dialog's Close ends with: the manager lets go of it (it is deleted at the start
    // of the next Update) and clears the modal flag. Nothing for another window.
    void DeleteModalWindow(NInterface::CUIWindow* window);
    // How a menu entry's response name becomes its command (the editor's command table);
    // set before Init, which reads the menu files.
    using MenuResponseFinder =
        std::function<std::function<void(const std::string&, NObject::CGameObject*)>(
            const std::string&)>;
    void SetMenuResponseLookup(MenuResponseFinder lookup) { MenuResponses_ = std::move(lookup); }
    void SetModalClosedListener(ModalClosedListener listener)
    {
        ModalClosed_ = std::move(listener);
    }

    // Every control in the list of controls becomes invisible.
    void HideTopLevel();
    // The shared "UIWindow" object (the submenu arrow), made on first use.
    NObject::CGameObject* GetWindowObject();
    // Play begins (the state after a session is joined): every control hidden, the playing
    // state entered.
    void StartPlay();
    // ---- The title sequence (TitleSequence.cpp).
    // The first call shows the logos over a black background (the title music starts with
    // the last logo); later calls (a return to the main menu) queue the title music and
    // show the pointer. The splash timer restarts either way.
    void StartTitle();
    // The logos and their background gone at once, as if they had played (the test scene
    // and the test window stand in the title's place). The pointer stays as it is.
    void SkipTitle();
    // One frame of the logo window's fade in, hold and fade out.
    void UpdateSplash(NInterface::CWindowControl* logo);
    // The logo art (1280 x 800) over the back buffer: the whole of it on a widescreen one,
    // else scaled as for 1024 x 768, centred and cut at the bottom.
    void FitLogoToScreen(NInterface::CWindowControl* logo) const;

    // ---- The 3D main menu (MainMenu.cpp).
    // The main-menu level from the camera's fixed place; its four entries found and
    // coloured.
    void EnterMainMenu();
    // Every frame after the title: pointer painting, hover, clicks, the projectile.
    void UpdateMainMenu();
    // The big paint ball from the entry into the camera.
    void FireMenuProjectile(NObject::CGameObject* target, float r, float g, float b, float a);
    // One splat of the pointer's paint where the pointer's ray meets the object.
    void SplatMenuObject(NObject::CGameObject* object, std::uint32_t colour);
    // The hovered entry lights up (with a click sound); the others go idle.
    void HoverMenuObject(NObject::CGameObject* hovered);
    // With the start or credits action pending: once the ball reaches the camera (or is
    // gone), the transition starts and play begins.
    void WatchMenuProjectile();
    // The world-space ray from the camera through the mouse pointer; false without a
    // renderer or a back buffer.
    bool PointerRay(NMath::Vector3& origin, NMath::Vector3& direction) const;
    // The visible mesh object among these that the pointer's ray meets nearest, or null.
    NObject::CGameObject* PickObject(const std::vector<NObject::CGameObject*>& objects) const;

    // What the menus ask of the application; null: nothing happens.
    void SetMenuHost(NInterface::IMenuHost* host) { MenuHost_ = host; }
    NInterface::IMenuHost* GetMenuHost() const { return MenuHost_; }

    // ---- The mouse pointer (MousePointer.cpp).
    // The registered "MousePointer" object, at the screen's centre, shown by InputActive.
    void CreateMousePointer();
    // Input active := show; showing puts the pointer at (width / 2, 200).
    void ShowMousePointer(bool show);
    void SetMousePointerPosition(float x, float y);
    void SetMousePointerAnimation(const std::string& name);
    // The pointer follows this frame's mouse movement, held on the screen.
    void UpdateMousePointer();

    // ---- What the controls and factories use.
    std::int32_t TakeNextControlId() { return NextControlId++; }
    NInterface::CWindowControl* GetRootWindow() const { return RootWindow; }
    // The manager owns the control from now on.
    void AdoptControl(NInterface::CUIControl* control);
    // A press set the control's held flag for the button: its release reaches it even when
    // another control consumes the release first.
    void NotePressed(NInterface::CUIControl* control, std::int32_t button);
    // The tree's delivery: the root's children first, then the root itself; true when
    // consumed. Nothing without a root window.
    bool SendMessage(const NInterface::SUIMessage& message);
    // The keyboard and mouse snapshot of the frame (the input stage's), handed over at
    // start-up; null before.
    void SetInputState(const NPlatform::CInputState* input) { Input_ = input; }
    const NPlatform::CInputState* GetInputState() const { return Input_; }
    const std::vector<std::unique_ptr<NInterface::CUIControl>>& GetControls() const
    {
        return Controls;
    }
    PopupMap& GetPopupMenus() { return PopupMenus; }

    // Mouse messages go into the tree and the pointer moves only while set (showing the
    // pointer sets it).
    bool InputActive = false;
    // The pointer's position in pixels; every hit test uses it.
    NMath::Vector2 MousePosition;
    // While set, windows do not follow the mouse.
    bool DragLock = false;
    NObject::CGameObject* MousePointer = nullptr;
    NObject::CGameObject* WindowObject = nullptr;
    NInterface::CWindowControl* RootWindow = nullptr;
    NInterface::CUIControl* FocusedControl = nullptr;
    std::vector<std::unique_ptr<NInterface::CUIControl>> Controls;
    std::int32_t NextControlId = 1;
    bool TwoLogos = true;
    std::int32_t CurrentLogo = 0;

    // ---- The title sequence and the 3D main menu.
    enum EMenuAction : std::int32_t
    {
        MENU_ACTION_NONE = 0,
        MENU_ACTION_START = 1,
        MENU_ACTION_CREDITS = 2,
        MENU_ACTION_QUIT = 4,
        // The ball arrived and the transition has started: nothing more to do.
        MENU_ACTION_DONE = 8,
    };
    NInterface::CWindowControl* FirstLogo = nullptr;
    NInterface::CWindowControl* SecondLogo = nullptr;
    NObject::CGameObject* TitleBackground = nullptr;
    float SplashTimer = 0.0f;
    bool TitleStarted = false;
    NObject::CGameObject* MenuStartGame = nullptr;
    NObject::CGameObject* MenuCredits = nullptr;
    NObject::CGameObject* MenuQuit = nullptr;
    NObject::CGameObject* MenuFullscreen = nullptr;
    std::vector<NObject::CGameObject*> MenuObjects;
    // Each menu object's own colour (it lights up while under the pointer).
    std::vector<std::uint32_t> MenuColours;
    std::int32_t PendingMenuAction = MENU_ACTION_NONE;
    // The flying paint ball, by id: the game logic may destroy it (it left the level, it hit
    // something) and the id then finds nothing. 0: none.
    std::int32_t MenuProjectileId = 0;
    std::uint32_t MenuProjectileColour = 0xFFFFFFFF;
    PopupMap PopupMenus;
    // The deepest open menu.
    NInterface::CMenuControl* ActiveMenu = nullptr;
    // A modal dialog is open: the game ignores the player's commands and the editor its
    // mouse.
    bool Modal = false;
    std::unique_ptr<NInterface::CUIWindow> ModalWindow;

private:
    // The modal window stops being it: the listener hears, and it waits in Retired_ for its
    // deletion.
    NInterface::CUIWindow* RetireModalWindow();
    void SendPointerMessages();
    void ReleaseButton(std::int32_t button);

    const NPlatform::CInputState* Input_ = nullptr;
    std::vector<NInterface::CUIControl*> Held_[4];
    std::vector<std::unique_ptr<NInterface::CUIWindow>> Retired_;
    ModalClosedListener ModalClosed_;
    NInterface::IMenuHost* MenuHost_ = nullptr;
    MenuResponseFinder MenuResponses_;
    // Where the trace last saw the pointer.
    NMath::Vector2 TracedPointer_{-1.0f, -1.0f};
    bool RendererHooked_ = false;
};
