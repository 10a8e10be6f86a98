#include "framework/Console.h"

#include "core/Globals.h"

CConsole::CConsole()
{
    ResizeOutput();
}

CConsole::~CConsole()
{
    // Prints from managers destroyed after the console must not reach a dead object.
    if (g_pConsole == this)
    {
        g_pConsole = nullptr;
    }
}

bool CConsole::Init()
{
    Output_.clear();
    ResizeOutput();
    LineCount_ = 0;
    Print("Type \"help\" to get a listing of all valid console commands.");
    return true;
}

void CConsole::ResizeOutput()
{
    Output_.resize(kOutputLines);
}

void CConsole::Print(const std::string& text)
{
    ++LineCount_;
    if (Output_.size() >= kOutputLines)
    {
        Output_.pop_back();
    }
    Output_.push_front(std::to_string(LineCount_) + ": " + text);
}

void CConsole::PrintInt(int value)
{
    Print(std::to_string(value));
}
