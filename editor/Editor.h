#pragma once
// Placeholder for the level editor (editor subsystem): editor mode does nothing yet.

class CEditor
{
public:
    // Placeholder: the editor's frame does nothing.
    void Update() {}
    // Placeholder: would switch editor mode off (markers removed, poses stored). The level
    // manager calls it before a load in editor mode; editor mode cannot be switched on yet.
    void Disable() {}
    // Placeholder: there is no selection to empty.
    void ClearSelection() {}
};
