/*
 * Answers mouse queries through the global input and UI pointers, read at each call; a null one
 * gives no press or a default-constructed position.
 */
#include "framework/AIDebugInput.h"

#include "core/Globals.h"
#include "framework/Input.h"
#include "interface/UIManager.h"

namespace
{
class CAIDebugInput final : public NAI::IAIDebugInput
{
public:
    bool LeftButtonPressed() const override
    {
        return g_pInput && g_pInput->IsMouseButtonClicked(0);
    }
    NMath::Vector2 PointerPosition() const override
    {
        return g_pUIManager ? g_pUIManager->MousePosition : NMath::Vector2();
    }
};
} // namespace

const NAI::IAIDebugInput& GetAIDebugInput()
{
    static const CAIDebugInput input;
    return input;
}
