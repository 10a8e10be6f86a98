#pragma once
// The one settings record, g_Settings: the values of "Game Data/KOV.ini" (each field named
// exactly like its key), the run-time switches many subsystems read and write, and fixed
// values shared across the game. Start values are the member initialisers below; the
// settings file is applied at start-up (see SettingsFile.h).

#include "core/Color.h"
#include "core/NMathTypes.h"

#include <cstdint>
#include <string>

struct SGameSettings
{
    std::uint32_t uGameVersion = 1;
    bool bWindowed = false;
    bool bWidescreen = false;
    bool bForceWidescreen = false;
    std::uint32_t uScreenWidth = 0, uScreenHeight = 0;
    std::uint32_t uWindowWidth = 0, uWindowHeight = 0;
    std::int32_t iWindowX = 0, iWindowY = 0;
    std::uint32_t uNormalWidth = 1024, uNormalHeight = 768;
    std::uint32_t uWidescreenWidth = 1280, uWidescreenHeight = 800;
    std::uint32_t uFullscreenWidth = 1024, uFullscreenHeight = 768;
    float fWidescreenAspect = 1.6f;
    float fTitleFadeIn = 0.0f;  // seconds; set at start-up
    float fTitleFadeOut = 0.0f; // seconds; set at start-up
    float fTitleHold = 0.0f;    // seconds; set at start-up
    std::string sStartingState;
    // The IPv4 address this machine gives the network, in dotted form; empty: the address of
    // its first interface that is up, not loopback and can broadcast. Named like its key.
    std::string sNetworkAddress; // NOLINT(readability-identifier-naming)
    bool bVSync = false;
    bool bPostProcessing = false;
    std::int32_t iMaxParticles = 1000;
    float fFOV = 3.14159265358979f / 4.0f; // radians, vertical
    bool bMusic = false;
    bool bSound = false;
    float fMouseSensitivity = 0.0f;
    float fCameraSpeed = 0.0f;
    float fCamRotationSpeed = 0.0f;
    float fLookSensitivity = 1.0f;
    float fLookScaleX = 1.0f;
    float fLookScaleY = 1.0f;
    bool bDeviceLost = false;
    bool bDebugdraw = false;
    float fProfilerInterval = 0.0f;
    bool bGraphicsProfiler = false;
    bool bFrameStep = false;
    bool bPlayCamera = false;
    bool bEditorMode = false;
    bool bPaused = false;
    float fFrameTime = 1.0f / 60.0f; // seconds between frame starts (from fMaxFPS)
    bool bStickCam = false;
    float fAspectRatio = 0.0f;
    bool bTitlePlaying = false;
    std::string sMainMenuLevel;
    std::string sCreditsLevel;
    // Reference colours of the three paints, in paint order 0 green, 1 red, 2 blue.
    NMath::ColorF PaintColors[3];
    NMath::Vector3 PaintColorsRGB[3];
};

extern SGameSettings g_Settings;

// Puts every field back to its start value (tests use it between cases).
void InitGlobalSettings();
