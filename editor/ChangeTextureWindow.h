#pragma once
// The editor's texture dialog: choosing a row of its list retextures the selected objects
// at once (and stays so when the dialog is cancelled); CHANGE gives the choice once more
// and closes, CANCEL only closes.

#include "editor/EditorDialog.h"

namespace NInterface
{
class CChangeTextureWindow final : public CEditorDialog
{
public:
    bool Create() override;
    void Update() override;

    static const std::vector<std::string>& Names();

    CListBoxControl* List = nullptr;
    CButtonControl* Change = nullptr;
    CButtonControl* Cancel = nullptr;
    CWindowControl* Preview = nullptr;

private:
    void Give(const std::string& texture);

    // The texture last given: a texture is loaded once per choice, not every frame.
    std::string Given_;
};
} // namespace NInterface
