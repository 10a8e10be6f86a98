#pragma once
// Result codes of the platform layer's calls. Zero and positive values succeed, negative
// values fail; every code has a symbolic name and a one-line description, which the
// result check below writes to the error log.

#include <cstdint>
#include <string>

namespace NPlatform
{
using Result = std::int32_t;

inline constexpr Result kOk = 0;
// Success, with something to note (kept positive so that it never counts as a failure).
inline constexpr Result kOkNotAvailable = 1;

inline constexpr Result kErrFail = -1;
inline constexpr Result kErrOutOfMemory = -2;
inline constexpr Result kErrInvalidCall = -3;
inline constexpr Result kErrInvalidData = -4;
inline constexpr Result kErrNotFound = -5;
inline constexpr Result kErrDeviceLost = -10;
inline constexpr Result kErrDeviceNotReset = -11;
inline constexpr Result kErrDriverInternalError = -12;
inline constexpr Result kErrOutOfVideoMemory = -13;
inline constexpr Result kErrDeviceRemoved = -14;
inline constexpr Result kErrNotSupported = -15;
inline constexpr Result kErrCompileFailed = -16;
inline constexpr Result kErrSocket = -20;
inline constexpr Result kErrWouldBlock = -21;
inline constexpr Result kErrSound = -30;
// A channel handle whose channel has ended or was stopped (or a null handle).
inline constexpr Result kErrInvalidHandle = -31;

inline bool Failed(Result r)
{
    return r < 0;
}
inline bool Succeeded(Result r)
{
    return r >= 0;
}

// "ERR_DEVICE_LOST" and the like; "UNKNOWN" for a code not in the table.
std::string ResultName(Result r);
// A sentence saying what went wrong; "Unknown result code" for a code not in the table.
std::string ResultDescription(Result r);
} // namespace NPlatform

// True when r is a failure; then logs "DirectX Error: " + its name + "-" + its description.
bool CheckHResult(NPlatform::Result r);
