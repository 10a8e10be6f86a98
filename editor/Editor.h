#pragma once
// The level editor. Built so far: the switch between the play camera and the mouse pointer
// (the console's camera commands use it), the placing of a new object at the camera, and
// the markers the level writer reads while the editor is on. Placeholder for the rest:
// switching editor mode on and off, the editor's frame, its keys, menus and operations do
// nothing yet, so editor mode is never entered and the marker lists stay empty.

#include "core/NMathTypes.h"
#include "game/LevelWriter.h"

#include <string>

namespace NObject
{
class CGameObject;
}

class CEditor
{
public:
    CEditor();
    ~CEditor();
    CEditor(const CEditor&) = delete;
    CEditor& operator=(const CEditor&) = delete;

    // Placeholder: the editor's frame does nothing.
    void Update() {}
    // Placeholder: would switch editor mode off (markers removed, poses stored). The level
    // manager calls it before a load in editor mode; editor mode cannot be switched on yet.
    void Disable() {}

    // Between the play camera and the mouse pointer: bPlayCamera flips and the camera flies
    // free while the pointer shows. The local player's gun shows with the play camera (when
    // a paint is unlocked) and hides with the pointer; without a local player or a gun
    // object those steps are skipped.
    void ToggleCursorMode();
    // A registered object of the definition at the camera (each coordinate truncated toward
    // zero), made to update its collision shapes, shown when it is a helper object, and
    // added to the current level. Null, with the factory's message, for an unknown name.
    NObject::CGameObject* CreateObjectAtCamera(const std::string& name);
    NMath::Vector3 GetSnappedCameraPosition() const;
    // Objects that are invisible in play and visible in the editor, by base name.
    static bool IsHelperObject(const NObject::CGameObject& object);

    // The light and spawn-point markers of the level being edited, as the level writer
    // reads them.
    const NLevel::SEditorMarkers& GetMarkers() const { return Markers_; }

    // Placeholder: there is no selection to empty.
    void ClearSelection() {}

private:
    NLevel::SEditorMarkers Markers_;
};
