#pragma once
// The editor's "Create Object" and "Create Enemy" dialogs: one layout, a list of definition
// names; CREATE makes the selected one at the camera (its name without spaces, lower-cased),
// CANCEL closes. CREATE with nothing selected does nothing.

#include "editor/EditorDialog.h"

namespace NInterface
{
class CDefinitionSelectorWindow : public CEditorDialog
{
public:
    bool Create() override;
    void Update() override;

    CListBoxControl* List = nullptr;
    CButtonControl* CreateButton = nullptr;
    CButtonControl* Cancel = nullptr;

protected:
    CDefinitionSelectorWindow(std::string title, NMath::Vector2 titlePosition,
                              std::vector<std::string> names);

private:
    std::string Title_;
    NMath::Vector2 TitlePosition_;
    std::vector<std::string> Names_;
};

class CObjectSelectorWindow final : public CDefinitionSelectorWindow
{
public:
    CObjectSelectorWindow();
    static const std::vector<std::string>& Names();
};

class CEnemySelectorWindow final : public CDefinitionSelectorWindow
{
public:
    CEnemySelectorWindow();
    static const std::vector<std::string>& Names();
};
} // namespace NInterface
