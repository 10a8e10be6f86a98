#pragma once
// What the weapons ask of the frame they fire in, which only the application knows (the
// input and the frame loop live above the gameplay): whether a fire button went down in
// this frame, and the frame's number. The application hands its own over at start-up;
// without one no press is ever seen and every fire after the first continues the stream.

#include <cstdint>

namespace NGame
{
class IWeaponInput
{
public:
    // The left or the right mouse button went down in this frame (press edge).
    virtual bool FireButtonWentDown() const = 0;
    // Grows by one from each frame to the next.
    virtual std::uint64_t FrameNumber() const = 0;

protected:
    ~IWeaponInput() = default;
};

// Null: none.
void SetWeaponInput(const IWeaponInput* input);
const IWeaponInput* GetWeaponInput();
} // namespace NGame
