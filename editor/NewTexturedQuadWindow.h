#pragma once
// The editor's "New Textured Quad" dialog: a texture list, a size choice (SMALL, MEDIUM,
// LARGE) and CREATE, which adds the quad object to the level. No quad object is made yet
// (which definition a quad is, and how the size picks it, are still open), so without one
// the dialog only closes on CREATE and CANCEL.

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

    bool Create() override;
    void Update() override;

    static const std::vector<std::string>& Names();
    std::int32_t GetSizeChoice() const { return SizeChoice_; }

    CListBoxControl* List = nullptr;
    CButtonControl* CreateButton = nullptr;
    CButtonControl* Cancel = nullptr;
    CButtonControl* Small = nullptr;
    CButtonControl* Medium = nullptr;
    CButtonControl* Large = nullptr;

private:
    NObject::CGameObject* Quad() const;

    std::int32_t SizeChoice_ = SIZE_MEDIUM;
    // By id; 0 while there is no quad object.
    std::int32_t QuadId_ = 0;
    std::string Given_;
};
} // namespace NInterface
