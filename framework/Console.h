#pragma once
// The developer console: the last 200 printed lines (numbered in print order, newest
// first), the line being typed, and the last 20 entered lines, which Up and Down recall.
// "~" or "`" opens and closes it; while it is open, typed characters edit the line and Enter
// echoes it and hands it to the command table. It is drawn as text over the game with a
// background picture behind it (the "Console Object" object's sprite).

#include "framework/ConsoleCommands.h"

#include <cstdint>
#include <fstream>
#include <list>
#include <string>
#include <vector>

namespace NObject
{
class CGameObject;
class CSpriteComponent;
} // namespace NObject

class CConsole
{
public:
    static constexpr std::size_t kOutputLines = 200;
    static constexpr std::size_t kHistoryLines = 20;
    // Output lines drawn under the prompt.
    static constexpr std::size_t kDrawnLines = 19;
    static constexpr int kLineSpacing = 13;
    static constexpr int kPromptTop = 260;
    static constexpr int kTextLeft = 10;
    // Where the background ends: below the prompt line.
    static constexpr float kBackgroundHeight = 286.0f;

    // The output list and the history hold their empty lines from construction on, so that
    // the error log can print into the console before the console's start-up step has run.
    CConsole();
    ~CConsole();
    CConsole(const CConsole&) = delete;
    CConsole& operator=(const CConsole&) = delete;

    // Start-up step: closed, an empty history, and the greeting (line 1 unless something
    // was printed before; those lines are kept).
    bool Init();
    // Start-up, once the object definitions are loaded: the registered "Console Object"
    // object, whose sprite is the hidden background. False (logged) without one; the console
    // then works without a background.
    bool InitBackground();

    // Every typed character, open or not (the window passes them on to the user interface
    // afterwards).
    void OnChar(char code);
    // Prepends "<line number>: <text>" and drops the oldest line.
    void Print(const std::string& text);
    // Test hook (KOV_CONSOLE_LOG): every line printed from now on is also appended to the
    // file, flushed at once, so that the end-to-end tests can read what the console shows.
    void MirrorTo(const std::string& path);
    void PrintInt(int value);
    // The console stage of the frame: the prompt and the newest lines as text, while open.
    void Draw();
    // The input stage's Down and Up keys, open or not.
    void HistoryNext();
    void HistoryPrevious();

    bool IsOpen() const { return Open_; }
    const std::list<std::string>& Output() const { return Output_; }
    const std::vector<std::string>& History() const { return History_; }
    const std::string& Input() const { return Input_; }
    std::uint32_t HistoryIndex() const { return HistoryIndex_; }
    std::uint32_t LineCount() const { return LineCount_; }
    CConsoleCommands& Commands() { return Commands_; }
    // The background object, or null.
    NObject::CGameObject* GetBackground() const { return BackgroundObject_; }

    static constexpr const char* kGreeting =
        "Type \"help\" to get a listing of all valid console commands.";

private:
    void ResizeOutput();
    void ResizeHistory();
    void Toggle();
    void Enter();

    std::vector<std::string> History_;
    std::list<std::string> Output_;
    std::string Input_;
    CConsoleCommands Commands_;
    // Both belong to the object factory; the object is registered and never destroyed
    // before the factory shuts down.
    NObject::CGameObject* BackgroundObject_ = nullptr;
    NObject::CSpriteComponent* Background_ = nullptr;
    std::ofstream Mirror_;
    std::uint32_t HistoryIndex_ = 0;
    std::uint32_t LineCount_ = 0;
    bool Open_ = false;
};
