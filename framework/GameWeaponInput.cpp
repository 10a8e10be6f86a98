#include "framework/GameWeaponInput.h"

#include "core/Globals.h"
#include "framework/Input.h"
#include "game/WeaponInput.h"
#include "graphics/Graphics.h"

namespace
{
class CGameWeaponInput final : public NGame::IWeaponInput
{
public:
    bool FireButtonWentDown() const override
    {
        return g_pInput && (g_pInput->IsMouseButtonClicked(NPlatform::MOUSE_LEFT) ||
                            g_pInput->IsMouseButtonClicked(NPlatform::MOUSE_RIGHT));
    }
    // The 3D pass counts every drawn frame; the fire handlers run before it in the frame.
    std::uint64_t FrameNumber() const override
    {
        return g_pGraphics ? g_pGraphics->GetFrameNumber() : 0;
    }
};
} // namespace

void InstallGameWeaponInput()
{
    static const CGameWeaponInput input;
    NGame::SetWeaponInput(&input);
}
