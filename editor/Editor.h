#pragma once
// The level editor: a mode of the running game in which the loaded level is edited in place
// and saved back to its level file. Switching it on shows the level's invisible parts as
// marker objects (the five scene lights, the spawn points, a dummy on every "spawnpoint"
// object), shows the helper objects and puts every object read from the level file back in
// its stored start pose; switching it off takes the markers away, stores the poses again and
// puts the local player where the camera is.
//
// Every list here holds object ids, never pointers: an object can leave the level in ways the
// editor does not see (a trigger, a level load), and a stale id only fails to look up.
//
// The popup menus' commands are in EditorCommandTable, the dialog windows beside it.

#include "core/NMathTypes.h"
#include "game/LevelWriter.h"

#include <cstdint>
#include <string>
#include <vector>

class IGameHost;
namespace NObject
{
class CGameObject;
}
namespace NPlatform
{
class CInputState;
}

class CEditor
{
public:
    static constexpr float kAutoSaveSeconds = 60.0f;

    CEditor();
    ~CEditor();
    CEditor(const CEditor&) = delete;
    CEditor& operator=(const CEditor&) = delete;

    // The application hands itself down: the input snapshot, whether the console or a modal
    // window is open. Without a host the editor reads no keys and no mouse.
    void SetHost(IGameHost* host) { Host_ = host; }

    // ---- Mode (Editor.cpp)
    void Enable();
    // Off again; does nothing while the editor is off.
    void Disable();
    bool IsEnabled() const;
    // Between the play camera and the mouse pointer: bPlayCamera flips and the camera flies
    // free while the pointer shows. The local player's gun shows with the play camera (when
    // a paint is unlocked) and hides with the pointer; without a local player or a gun
    // object those steps are skipped.
    void ToggleCursorMode();
    // Objects that are invisible in play and visible in the editor, by base name.
    static bool IsHelperObject(const NObject::CGameObject& object);

    // ---- The frame (EditorFrame.cpp)
    // Auto-save, read-outs, picking by mouse, the editing keys, the selection's outlines.
    void Update();
    // The nearest visible mesh object under the mouse pointer, by world distance; null when
    // none. outPoint, when given, gets the world point hit.
    NObject::CGameObject* PickObject(const std::vector<NObject::CGameObject*>& objects,
                                     NMath::Vector3* outPoint = nullptr) const;
    // The same with an explicit world ray (the direction need not be normalised).
    static NObject::CGameObject* PickAlongRay(const std::vector<NObject::CGameObject*>& objects,
                                              const NMath::Vector3& origin,
                                              const NMath::Vector3& direction,
                                              NMath::Vector3* outPoint = nullptr);
    void DrawSelectionInfo();
    // Saves the current level as "Temp", loads it and puts the player at the camera.
    void PlayTest();

    // ---- Operations (EditorOperations.cpp)
    void NewLevel();
    void DeleteSelection();
    // A registered object of the definition at the camera (each coordinate truncated toward
    // zero), made to update its collision shapes, shown when it is a helper object, and
    // added to the current level. Null, logged, for an unknown name or a definition
    // without a transform.
    NObject::CGameObject* CreateObjectAtCamera(const std::string& name);
    // A registered object of the definition standing upright `distance` units ahead of the
    // camera (along its horizontal view; each coordinate truncated toward zero), turned so
    // that its -z side faces the camera, made to update its collision shapes. It is not
    // added to the level: the caller decides. Null, logged, as CreateObjectAtCamera.
    NObject::CGameObject* CreateObjectFacingCamera(const std::string& name, float distance);
    NMath::Vector3 GetSnappedCameraPosition() const;
    void TogglePaintable();
    void AddCheckPointAtCamera();
    // "player" or "continuous"; anything else is logged.
    void AddSpawnPoint(const std::string& type);
    void MoveSelection(const NMath::Vector3& delta);
    // Angles about x, y and z in radians; worldAxes turns about the world's axes instead of
    // each object's own.
    void RotateSelection(float ax, float ay, float az, bool worldAxes);
    void ResetSelectionRotation();
    void CopySelection();
    void SetSelectionTexture(const std::string& name);
    void ToggleHelperObjects();

    // ---- Selection
    const std::vector<std::int32_t>& GetSelection() const { return Selection_; }
    void Select(const NObject::CGameObject& object);
    void ClearSelection() { Selection_.clear(); }
    // The selected objects that still exist, in selection order.
    std::vector<NObject::CGameObject*> SelectedObjects() const;

    // The light and spawn-point markers of the level being edited, as the level writer
    // reads them.
    const NLevel::SEditorMarkers& GetMarkers() const { return Markers_; }

private:
    IGameHost& Host() const;
    bool IsLightMarker(std::int32_t id) const;
    bool IsSpawnMarker(std::int32_t id) const;
    // Drops the ids of objects that are gone from the selection and the marker lists.
    void DropDeadIds();
    void RemoveMarkers();
    void HandleMouse(const NPlatform::CInputState& input);
    void HandleKeys(const NPlatform::CInputState& input);

    IGameHost* Host_ = nullptr;
    std::vector<std::int32_t> Selection_;
    NLevel::SEditorMarkers Markers_;
    float AutoSaveTimer_ = 0.0f;
};
