/*
 * Parses settings text into the objects that SSettingsTarget refers to. LoadSettingsFile feeds
 * each line to ApplySettingsLine, which splits it at the equals sign, picks a type from the key's
 * first letter, converts the value and passes it to the matching Apply function. That function
 * compares key names, checks ranges and writes the field straight away. A rejected line adds a
 * message and leaves its field as it was, so one bad line does not stop the rest.
 */
#include "framework/SettingsFile.h"

#include "core/StringHelpers.h"
#include "framework/IniReader.h"
#include "platform/Paths.h"

#include <boost/lexical_cast.hpp>

#include <cmath>
#include <filesystem>
#include <numbers>
#include <sstream>

namespace
{
// The whole text has to convert: "60" works for a float, "60fps" does not. On failure out keeps
// its old value and the caller skips the Apply step.
template <typename T>
bool Convert(const std::string& key, const std::string& value, T& out,
             std::vector<std::string>& messages)
{
    try
    {
        out = boost::lexical_cast<T>(value);
        return true;
    }
    catch (const boost::bad_lexical_cast&)
    {
        messages.push_back("Settings file: the value \"" + value + "\" of " + key +
                           " is not valid; the line is ignored");
        return false;
    }
}

void Reject(const std::string& key, const std::string& value, const std::string& why,
            std::vector<std::string>& messages)
{
    messages.push_back("Settings file: the value \"" + value + "\" of " + key + " " + why +
                       "; the line is ignored");
}

// Whether value lies in [low, high]; when not, the line's message says which range holds.
bool InRange(const std::string& key, const std::string& text, double value, double low, double high,
             SSettingsTarget& t)
{
    // A value of 150 for fMouseSensitivity fails here and yields "is outside 0 to 100"; both ends
    // of the range are accepted.
    if (value >= low && value <= high)
    {
        return true;
    }
    std::ostringstream range;
    range << "is outside " << low << " to " << high;
    Reject(key, text, range.str(), t.messages);
    return false;
}

void ApplyInt(const std::string& key, const std::string& text, int value, SSettingsTarget& t)
{
    if (key == "iMaxParticles")
    {
        // The particle pool is made at this size.
        if (InRange(key, text, value, 0, kMaxParticlesSetting, t))
        {
            t.settings.iMaxParticles = value;
        }
    }
}

void ApplyFloat(const std::string& key, const std::string& text, float value, SSettingsTarget& t)
{
    SGameSettings& s = t.settings;
    // lexical_cast accepts texts such as "inf" and "nan", so a successful conversion does not
    // prove that the number is finite. Checking here covers each float key at once.
    if (!std::isfinite(value))
    {
        Reject(key, text, "is not a finite number", t.messages);
        return;
    }
    if (key == "fMouseSensitivity")
    {
        if (InRange(key, text, value, 0.0, kMaxSensitivitySetting, t))
        {
            s.fMouseSensitivity = value;
        }
    }
    else if (key == "fCameraSpeed")
    {
        if (InRange(key, text, value, 0.0, kMaxCameraSpeedSetting, t))
        {
            s.fCameraSpeed = value;
        }
    }
    else if (key == "fCamRotationSpeed")
    {
        if (InRange(key, text, value, 0.0, kMaxCameraSpeedSetting, t))
        {
            s.fCamRotationSpeed = value;
        }
    }
    else if (key == "fProfilerInterval")
    {
        if (InRange(key, text, value, 0.0, kMaxProfilerIntervalSetting, t))
        {
            s.fProfilerInterval = value;
        }
    }
    else if (key == "fMaxFPS")
    {
        // Tested before the range so that 0 or a negative rate gets its own message; 0.5 passes
        // this test and is then refused by the range of 1 to 1000.
        if (!IsUsableFrameRate(value))
        {
            Reject(key, text, "is not a positive frame rate", t.messages);
            return;
        }
        if (InRange(key, text, value, kMinFrameRateSetting, kMaxFrameRateSetting, t))
        {
            // The setting is kept as seconds per frame, not as a rate: fMaxFPS=50 stores 0.02.
            s.fFrameTime = 1.0f / value;
        }
    }
    else if (key == "fFOV")
    {
        // 0 gives an infinite projection, pi and more an inverted one.
        if (!IsUsableFieldOfView(value))
        {
            Reject(key, text, "is not an angle between 0 and pi radians", t.messages);
            return;
        }
        s.fFOV = value;
    }
}

void ApplyUnsigned(const std::string& key, const std::string& text, std::uint32_t value,
                   SSettingsTarget& t)
{
    SGameSettings& s = t.settings;
    // Picks the destination first, so that the four size keys share one range check. It stays null
    // for an unknown key, which is then ignored without a message.
    std::uint32_t* size = nullptr;
    if (key == "uNormalWidth")
    {
        size = &s.uNormalWidth;
    }
    else if (key == "uNormalHeight")
    {
        size = &s.uNormalHeight;
    }
    else if (key == "uWidescreenWidth")
    {
        size = &s.uWidescreenWidth;
    }
    else if (key == "uWidescreenHeight")
    {
        size = &s.uWidescreenHeight;
    }
    if (!size)
    {
        return;
    }
    // "-1" converts to 4294967295; a zero height would divide the aspect ratio by zero.
    if (value < 1 || value > kMaxWindowSize)
    {
        Reject(key, text, "is not a size from 1 to " + std::to_string(kMaxWindowSize), t.messages);
        return;
    }
    *size = value;
}

void ApplyBool(const std::string& key, bool value, SGameSettings& s)
{
    struct SBoolKey
    {
        const char* key;
        bool SGameSettings::*field;
    };
    // A new boolean setting needs only a row here, pairing the key's text with the member to
    // write. The comparison is case-sensitive, and a key not in the table is ignored silently.
    static constexpr SBoolKey kKeys[] = {
        {"bWindowed", &SGameSettings::bWindowed},
        {"bDebugdraw", &SGameSettings::bDebugdraw},
        {"bVSync", &SGameSettings::bVSync},
        {"bPostProcessing", &SGameSettings::bPostProcessing},
        {"bMusic", &SGameSettings::bMusic},
        {"bSound", &SGameSettings::bSound},
        {"bGraphicsProfiler", &SGameSettings::bGraphicsProfiler},
        {"bStickCam", &SGameSettings::bStickCam},
        {"bForceWidescreen", &SGameSettings::bForceWidescreen},
    };
    for (const SBoolKey& entry : kKeys)
    {
        if (key == entry.key)
        {
            s.*entry.field = value;
            return;
        }
    }
}

void ApplyString(const std::string& key, const std::string& value, SSettingsTarget& t)
{
    if (key == "sStartingState")
    {
        t.settings.sStartingState = value;
    }
    else if (key == "sLevelOrder")
    {
        // Appends, so repeated lines build up a list in file order; the plain string settings are
        // overwritten by a later line instead.
        t.levelOrder.push_back(value);
    }
    else if (key == "sLevelTransition")
    {
        t.levelTransitions.push_back(value);
    }
    else if (key == "sNetworkAddress")
    {
        t.settings.sNetworkAddress = value;
    }
}
} // namespace

bool IsUsableFrameRate(float rate)
{
    // The inverse is tested as well as the rate, because a tiny rate such as 1e-39 is positive and
    // finite while its inverse overflows a float to infinity.
    const float frameTime = 1.0f / rate;
    return rate > 0.0f && std::isfinite(rate) && std::isfinite(frameTime) && frameTime > 0.0f;
}

bool IsUsableFieldOfView(float fov)
{
    // A NaN fails both comparisons and is refused as well.
    return fov > 0.0f && fov < 3.14159265358979f;
}

void ApplySettingsPresets(SGameSettings& s)
{
    s.PaintColors[0] = {0.0f, 1.0f, 0.0f, 0.5f};
    s.PaintColors[1] = {1.0f, 0.0f, 0.0f, 0.5f};
    s.PaintColors[2] = {0.0f, 0.0f, 1.0f, 0.5f};
    // The RGB copies drop the alpha and are taken from the entries just set, so this loop has to
    // follow those assignments.
    for (int i = 0; i < 3; ++i)
    {
        s.PaintColorsRGB[i] = {s.PaintColors[i].r, s.PaintColors[i].g, s.PaintColors[i].b};
    }
    s.sMainMenuLevel = "mainmenu4";
    ToLowerInPlace(s.sMainMenuLevel);
    s.sCreditsLevel = "credits2";
    ToLowerInPlace(s.sCreditsLevel);
    s.fLookSensitivity = 5.0f;
    // CWindow::ChooseResolution compares the desktop's aspect ratio with this value to choose
    // between the normal and widescreen sizes. No key handled in ApplyFloat changes it.
    s.fWidescreenAspect = 1.6f;
    s.fTitleFadeIn = 0.5f;
    s.fTitleFadeOut = 0.75f;
    s.fTitleHold = 2.5f;
}

void ApplySettingsLine(const std::string& line, SSettingsTarget& target)
{
    // Splits at the first equals sign only; any later one stays part of the value.
    const std::size_t equals = line.find('=');
    const std::string key = equals == std::string::npos ? std::string() : line.substr(0, equals);
    std::string value = equals == std::string::npos ? line : line.substr(equals + 1);
    // Only the value is cut at the semicolon. A commented-out line such as ";iMaxParticles=5" gets
    // the key ";iMaxParticles", whose first character matches no case below.
    const std::size_t comment = value.find(';');
    if (comment != std::string::npos)
    {
        value.erase(comment);
    }
    // Covers blank lines, lines without an equals sign and lines that begin with one; none of them
    // gives a message.
    if (key.empty())
    {
        return;
    }
    // Conversion comes before the key name is looked up, so an unknown key such as "iFoo" with the
    // value "abc" still gives a message, while "iFoo=5" passes silently.
    switch (key[0])
    {
    case 'i':
    {
        int number = 0;
        if (Convert(key, value, number, target.messages))
        {
            ApplyInt(key, value, number, target);
        }
        break;
    }
    case 'f':
    {
        float number = 0.0f;
        if (Convert(key, value, number, target.messages))
        {
            ApplyFloat(key, value, number, target);
        }
        break;
    }
    case 'u':
    {
        std::uint32_t number = 0;
        if (Convert(key, value, number, target.messages))
        {
            ApplyUnsigned(key, value, number, target);
        }
        break;
    }
    case 'b':
    {
        // lexical_cast reads "1" and "0" as booleans; the words "true" and "false" do not convert
        // and give a message.
        bool flag = false;
        if (Convert(key, value, flag, target.messages))
        {
            ApplyBool(key, flag, target.settings);
        }
        break;
    }
    // Strings need no conversion, so even an empty value is stored.
    case 's':
        ApplyString(key, value, target);
        break;
    default:
        break;
    }
}

bool LoadSettingsFile(const std::string& path, SSettingsTarget& target)
{
    // A folder of that name opens as a stream on Linux and reads as nothing.
    std::error_code error;
    const std::filesystem::path resolved = NPlatform::ResolvePath(path);
    // A path that does not exist passes this test and is reported by the failed Open below. The
    // error_code overloads keep a file system error from being thrown during start-up.
    if (std::filesystem::exists(resolved, error) &&
        !std::filesystem::is_regular_file(resolved, error))
    {
        target.messages.push_back("Settings file \"" + path +
                                  "\" is not a file; every setting keeps its default");
        return false;
    }
    CIniReader reader;
    if (!reader.Open(path))
    {
        target.messages.push_back("Settings file \"" + path +
                                  "\" cannot be opened; every setting keeps its default");
        return false;
    }
    while (reader.Good())
    {
        ApplySettingsLine(reader.NextLine(), target);
    }
    return true;
}
