#pragma once
// The settings file "Game Data/KOV.ini": one setting a line, "key=value", every space
// removed, the text from ";" on ignored; the key's first letter gives its type (i integer,
// f float, u unsigned, b boolean 1/0, s string) and keys compare exactly. The last line of a
// key wins, except sLevelOrder and sLevelTransition, which append.
//
// A value that does not convert to its key's type, a float that is not finite and a value
// outside its key's range (below) are not applied; each such line gives a message for the
// log (the log opens only after the settings are read, so the caller logs them later).
// Ranges: window sizes 1..16384, fMaxFPS 1..1000, fFOV strictly between 0 and pi,
// iMaxParticles 0..1000000, fMouseSensitivity 0..100, the camera's speeds 0..10000,
// fProfilerInterval 0..3600 seconds.

#include "core/GameSettings.h"

#include <string>
#include <vector>

inline constexpr const char* kSettingsPath = "Game Data/KOV.ini";
inline constexpr std::uint32_t kMaxWindowSize = 16384;
inline constexpr float kMinFrameRateSetting = 1.0f;
inline constexpr float kMaxFrameRateSetting = 1000.0f;
inline constexpr int kMaxParticlesSetting = 1000000;
inline constexpr float kMaxSensitivitySetting = 100.0f;
inline constexpr float kMaxCameraSpeedSetting = 10000.0f;
inline constexpr float kMaxProfilerIntervalSetting = 3600.0f;

struct SSettingsTarget
{
    SGameSettings& settings;
    std::vector<std::string>& levelOrder;
    std::vector<std::string>& levelTransitions;
    std::vector<std::string>& messages;
};

// A frame rate (fMaxFPS, the console's setfps) is usable when it is a finite, positive
// number whose frame time 1 / rate is finite and positive: 0 would make the frame time
// infinite (no frame ever runs), a negative rate would lift the frame cap.
bool IsUsableFrameRate(float rate);
// A vertical field of view (fFOV, the console's setfov), in radians, is usable inside
// (0, pi); at or beyond either end the projection degenerates.
bool IsUsableFieldOfView(float fov);

// The values set before the file is read: paint colours, level names, look sensitivity,
// widescreen aspect and title timings.
void ApplySettingsPresets(SGameSettings& settings);

// One line as NextLine gives it (spaces already removed).
void ApplySettingsLine(const std::string& line, SSettingsTarget& target);

// Reads the whole file into target; false when it does not open (then nothing changes and a
// message says so).
bool LoadSettingsFile(const std::string& path, SSettingsTarget& target);
