/*
 * Builds the editor's help panel from a fixed list of text lines: Create lays out the title, the
 * OK button and one label per line inside a frame, and Update closes the panel when OK is clicked.
 */
#include "editor/EditorHelpWindow.h"

#include "interface/ButtonControl.h"
#include "interface/ControlFactory.h"
#include "interface/LabelControl.h"
#include "interface/WindowControl.h"

namespace NInterface
{
namespace
{
constexpr int kLineFontSize = 18;
}

const std::vector<std::string>& CEditorHelpWindow::Lines()
{
    static const std::vector<std::string> lines{
        "Left click: pick (Shift: add or remove)",
        "Middle click: add or remove, then its menu",
        "Right button held: look around",
        "Arrows, Page Up/Down: move (left Ctrl: faster)",
        "Space or left Shift held: a step per press",
        "Numpad 7/9, 4/6, 5/8: turn (left Alt: world)",
        "Numpad 0: reset the rotation",
        "C: copy    Delete: delete",
        "Home: add a checkpoint    F3: helpers",
        "F2: save as Temp and play it",
        "Console: save NAME, createobject NAME",
        "Console: editor (leaves the editor)",
    };
    return lines;
}

bool CEditorHelpWindow::Create()
{
    const NMath::Vector2 size{550.0f, 550.0f};
    if (!MakePanel(Centred(size), size))
    {
        return false;
    }
    MakeTitle({0.4f, 0.01f}, "Editor Help");
    Ok = MakeButton({0.45f, 0.935f}, {0.075f, 0.043f}, "OK");
    Frame = MakeFrame({0.075f, 0.07f}, {0.85f, 0.85f});
    // The frame is the parent of every label below, so it has to exist before the loop.
    if (!Ok || !Frame)
    {
        return false;
    }
    const std::vector<std::string>& lines = Lines();
    // Twelve lines give a step of 1/13, about 0.077 of the frame. Line i starts at (i + 0.5)
    // steps, so the first is at 0.038 and the last at 0.885, which leaves half a step free above
    // and below the list.
    const float step = 1.0f / float(lines.size() + 1);
    for (std::size_t i = 0; i < lines.size(); ++i)
    {
        CLabelControl* label = CreateLabelControl(Frame, {0.03f, step * (float(i) + 0.5f)},
                                                  lines[i], -1.0f, 0.0f, 0.94f, step);
        // A label that could not be made is left out; the panel still opens with the others.
        if (label)
        {
            label->SetFontSize(kLineFontSize);
            Keep(label);
        }
    }
    return true;
}

void CEditorHelpWindow::Update()
{
    if (TakeClick(Ok))
    {
        Close();
    }
}
} // namespace NInterface
