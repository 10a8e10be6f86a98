#pragma once
// The developer console. For now only its output: the last 200 printed lines, numbered in
// print order, newest first. Typing, history, drawing and the command table come with the
// console's own work.

#include <cstdint>
#include <list>
#include <string>

class CConsole
{
public:
    static constexpr std::size_t kOutputLines = 200;

    // The output list holds its 200 (empty) lines from construction on, so that the error
    // log can print into the console before the console's start-up step has run.
    CConsole();
    ~CConsole();
    CConsole(const CConsole&) = delete;
    CConsole& operator=(const CConsole&) = delete;

    // Start-up step: resets the output and prints the greeting as line 1.
    bool Init();

    // Placeholders until the console's own work lands: typed characters are ignored, nothing
    // is drawn and there is no background object.
    void OnChar(char /*code*/) {}
    void Draw() {}
    bool InitBackground() { return true; }
    // Nothing opens the console until it takes typing; while open it would take the keys.
    bool IsOpen() const { return false; }
    // The command history the Up and Down keys walk (nothing is recorded yet).
    void HistoryNext() {}
    void HistoryPrevious() {}

    // Prepends "<line number>: <text>" and drops the oldest line.
    void Print(const std::string& text);
    void PrintInt(int value);

    const std::list<std::string>& Output() const { return Output_; }
    std::uint32_t LineCount() const { return LineCount_; }

private:
    void ResizeOutput();

    std::list<std::string> Output_;
    std::uint32_t LineCount_ = 0;
};
