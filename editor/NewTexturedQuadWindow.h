#pragma once
// The editor's "New Textured Quad" dialog: a texture list, a size choice (SMALL, MEDIUM,
// LARGE) and a preview quad standing upright in front of the camera, facing it. Opening the
// dialog makes the quad of the size chosen (medium at first); a size button remakes it at the
// new size, the chosen row's texture shows on it at once, CREATE with a row chosen hands it
// to the current level (so a save writes it) and CANCEL destroys it. Closed any other way
// (the editor turned off, a level loaded, another dialog opened) the quad, not yet the
// level's, is destroyed too, so it never stays in the scene without an owner.

#include "editor/EditorDialog.h"

#include <cstdint>

namespace NObject
{
class CGameObject;
}

namespace NInterface
{
class CNewTexturedQuadWindow final : public CEditorDialog
{
public:
    enum ESize : std::int32_t
    {
        SIZE_SMALL = 0,
        SIZE_MEDIUM = 1,
        SIZE_LARGE = 2,
    };

    // Destroys the quad if no Close did.
    ~CNewTexturedQuadWindow() override;

    bool Create() override;
    void Update() override;
    // Destroys the quad unless the level has taken it, then closes as every dialog does.
    void Close() override;

    static const std::vector<std::string>& Names();
    // The definition a size choice makes ("TexturedQuadSmall", "...Medium", "...Large").
    static const char* DefinitionOf(std::int32_t size);
    // The quad's side in world units for a size choice (2, 4, 8).
    static float SideOf(std::int32_t size);
    std::int32_t GetSizeChoice() const { return SizeChoice_; }
    // The preview quad while the dialog has one, null otherwise.
    NObject::CGameObject* Quad() const;

    CListBoxControl* List = nullptr;
    CButtonControl* CreateButton = nullptr;
    CButtonControl* Cancel = nullptr;
    CButtonControl* Small = nullptr;
    CButtonControl* Medium = nullptr;
    CButtonControl* Large = nullptr;

private:
    // Replaces the quad by one of the current size in front of the camera, wearing the
    // texture given so far.
    void MakeQuad();
    void DestroyQuad();

    std::int32_t SizeChoice_ = SIZE_MEDIUM;
    // By id; 0 while there is no quad object (or once the level has it).
    std::int32_t QuadId_ = 0;
    // The texture last given to the quad, cleaned; empty before a row is chosen.
    std::string Given_;
};
} // namespace NInterface
