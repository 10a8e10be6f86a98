#pragma once
// The editor's help panel: the mouse, the keys and the console commands of the editor in a
// framed list; OK closes it.

#include "editor/EditorDialog.h"

namespace NInterface
{
class CEditorHelpWindow final : public CEditorDialog
{
public:
    bool Create() override;
    void Update() override;

    static const std::vector<std::string>& Lines();

    CButtonControl* Ok = nullptr;
    CWindowControl* Frame = nullptr;
};
} // namespace NInterface
