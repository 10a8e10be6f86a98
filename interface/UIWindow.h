#pragma once
// Placeholder for the base of the dialogs built in code (user interface subsystem).

namespace NInterface
{
class CUIWindow
{
public:
    virtual ~CUIWindow() = default;
    // Placeholder: builds no controls.
    virtual bool Create() { return true; }
    virtual void Update() {}
    // Placeholder: a real dialog hides itself and lets the UI manager delete it.
    virtual void Close() {}
};
} // namespace NInterface
