#pragma once
// The AI manager: the registry of behaviour kinds (each kind's machine getter and client-
// data factory), the objects whose AI has been initialised, and the debug overlay. Once a
// frame it steps every kind's machine (kinds in name order, each kind's clients in id
// order); at the end of every frame the object factory's purge has it detach the AI of the
// dead objects and initialise the AI of the objects registered in that frame.

#include "ai/BehaviorKinds.h"
#include "ai/BehaviorReaders.h"
#include "core/Globals.h"
#include "core/NMathTypes.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace NAI
{
// What the overlay needs of the mouse: the input and the user interface sit above this
// subsystem, so the application hands their answers down.
class IAIDebugInput
{
public:
    virtual ~IAIDebugInput() = default;
    // The left button went down in this frame (pressed now, not in the previous frame).
    virtual bool LeftButtonPressed() const = 0;
    // The mouse pointer's position in back-buffer pixels.
    virtual NMath::Vector2 PointerPosition() const = 0;
};
} // namespace NAI

class CAIEngine
{
public:
    struct RegistryEntry
    {
        NAI::MachineGetter Getter = nullptr;
        NAI::ClientDataFactory Factory = nullptr;
    };

    CAIEngine() = default;
    ~CAIEngine();
    CAIEngine(const CAIEngine&) = delete;
    CAIEngine& operator=(const CAIEngine&) = delete;

    // Registers the kinds and the "StateMachineBehavior" reader; builds no machine. Always
    // true.
    bool Init();
    // The AI stage: every machine's step; with the overlay on, every AI object's behaviour
    // refresh and the overlay.
    void Update();

    // The kind's new client data for the owner, read from the element (null: the kind's
    // defaults); null, logged, when the kind is not registered or refuses the data.
    std::unique_ptr<NAI::NStateMachine::BaseClientData>
    CreateClientData(const std::string& kindName, NObject::CGameObject& owner,
                     const TiXmlElement* element) const;
    // The kind's machine (built on first use); null when the kind is not registered.
    NAI::NStateMachine::IStateMachine* GetMachine(const std::string& kindName) const;
    bool HasKind(const std::string& kindName) const { return Registry_.count(kindName) != 0; }

    // End of frame, first: the dead objects' AI is detached and they leave the list.
    void RemoveFlaggedObjects();
    // End of frame, second: the new AI objects' behaviours are initialised (their starting
    // states entered) and they join the end of the list.
    void RebuildObjectList(const GameObjectList& objects);

    // Before the object factory goes: every machine forgets every client (their data refer
    // to objects), and the list is emptied.
    void Shutdown();

    // The overlay (console commands "aidebug" and "playaidebug").
    void ToggleDebug();
    void TogglePlayWhileDebugging() { PlayWhileDebugging_ = !PlayWhileDebugging_; }
    bool IsDebugging() const { return Debug_; }
    bool IsPlayingWhileDebugging() const { return PlayWhileDebugging_; }
    // Where the overlay reads the mouse; null: no picking.
    void SetDebugInput(const NAI::IAIDebugInput* input) { DebugInput_ = input; }
    // The AI object hit by the ray from the camera through the mouse pointer, the nearest
    // in world distance; null when none is hit.
    NObject::CGameObject* PickObject() const;
    NObject::CGameObject* GetSelectedObject() const { return Selected_; }
    void SetSelectedObject(NObject::CGameObject* object) { Selected_ = object; }
    // The selected object's collision shapes and its machines' states.
    void DrawDebug() const;

    // The readers of the AI component's "Behavior" element, by its "Type".
    NAI::CBehaviorReaders& GetBehaviorReaders() { return BehaviorReaders_; }

    const GameObjectList& GetObjects() const { return Objects_; }
    const std::map<std::string, RegistryEntry>& GetRegistry() const { return Registry_; }

private:
    GameObjectList Objects_;
    std::map<std::string, RegistryEntry> Registry_;
    bool Debug_ = false;
    bool PlayWhileDebugging_ = false;
    NObject::CGameObject* Selected_ = nullptr;
    const NAI::IAIDebugInput* DebugInput_ = nullptr;
    NAI::CBehaviorReaders BehaviorReaders_;
};
