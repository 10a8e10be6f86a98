#pragma once
// Placeholder for the level editor (editor subsystem): editor mode does nothing yet.

class CEditor
{
public:
    // Placeholder: the editor's frame does nothing.
    void Update() {}
    // Placeholder: there is no selection to empty.
    void ClearSelection() {}
};
