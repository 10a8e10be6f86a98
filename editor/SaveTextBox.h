#pragma once
// The editor's "Save Level" dialog: a name typed into its box, SAVE writes the level under
// it (spaces removed), CANCEL closes. An empty name, one of spaces only, the untouched
// prompt or a name that would point outside the level folder keeps the dialog open: an
// empty name would otherwise write over the current level.

#include "editor/EditorDialog.h"

namespace NInterface
{
class CSaveTextBox final : public CEditorDialog
{
public:
    static constexpr const char* kPrompt = "Enter Level Name Here";

    bool Create() override;
    void Update() override;

    // The typed text as a level name: spaces removed; empty when nothing usable was typed
    // (the prompt, spaces only) or the name holds "/", "\", ":" or "..".
    static std::string LevelNameFrom(const std::string& typed);

    CTextBoxControl* Box = nullptr;
    CButtonControl* Save = nullptr;
    CButtonControl* Cancel = nullptr;
};
} // namespace NInterface
