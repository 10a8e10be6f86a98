/*
 * Typed characters edit one input line; Enter echoes it through Print, runs it through the command
 * table and files it in the history. Print is the one way into the output list, which Draw reads
 * from the front each frame while the console is open. Both lists are filled with empty strings to
 * a fixed size, and the history code relies on that to index without a bounds check.
 * InitBackground runs separately from Init, and the other methods work while the background
 * pointers are still null.
 */
#include "framework/Console.h"

#include "core/GameSettings.h"
#include "core/Globals.h"
#include "core/ReportHelpers.h"
#include "graphics/Graphics.h"
#include "graphics/SpriteComponent.h"
#include "graphics/TextManager.h"
#include "object/GameObject.h"
#include "object/ObjectFactory.h"

namespace
{
constexpr char kBackspace = 8;
constexpr char kEnter = 13;
constexpr const char* kBackgroundName = "Console Object";
const std::string kSeparator(52, '-');

const NMath::ColorF kPromptColor(1.0f, 1.0f, 1.0f, 1.0f);
const NMath::ColorF kLineColor(2.0f / 3.0f, 2.0f / 3.0f, 2.0f / 3.0f, 1.0f);

NGraphics::TextRequest ConsoleText(int top, const std::string& text, const NMath::ColorF& color)
{
    NGraphics::TextRequest request;
    request.Layer = 0;
    request.Left = CConsole::kTextLeft;
    request.Top = top;
    request.Right = 1920;
    request.Bottom = 1200;
    request.Font = 1;
    request.Format = 0;
    request.Color = color;
    request.Text = text;
    return request;
}
} // namespace

CConsole::CConsole()
{
    ResizeOutput();
    ResizeHistory();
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
    // Lines printed before this step (the error log's own start) stay, numbered in print
    // order; on a fresh console the greeting is line 1.
    Open_ = false;
    // Print keeps the list at its full size, so lines printed earlier survive this resize, and
    // LineCount_ is not reset. The history, by contrast, is emptied and refilled with blanks.
    ResizeOutput();
    History_.clear();
    ResizeHistory();
    Input_.clear();
    HistoryIndex_ = 0;
    Print(kGreeting);
    return true;
}

bool CConsole::InitBackground()
{
    // Cleared first, so that a failure below leaves both pointers null, which Toggle tests for.
    BackgroundObject_ = nullptr;
    Background_ = nullptr;
    NObject::CGameObject* object =
        g_pObjectFactory ? g_pObjectFactory->CreateObject(kBackgroundName) : nullptr;
    if (!object)
    {
        LogError("Failed to create console background object");
        return false;
    }
    NObject::CSpriteComponent* sprite = NObject::CSpriteComponent::Of(*object);
    if (!sprite)
    {
        LogError("Failed to acquire sprite in console init");
        return false;
    }
    BackgroundObject_ = object;
    Background_ = sprite;
    Background_->Visible = Open_;
    // Across the top of the screen, behind the prompt and the lines above it.
    Background_->Width = float(g_Settings.uScreenWidth);
    Background_->Height = kBackgroundHeight;
    if (g_pGraphics)
    {
        g_pGraphics->SetScreenOverlay(object);
    }
    return true;
}

void CConsole::ResizeOutput()
{
    Output_.resize(kOutputLines);
}

void CConsole::ResizeHistory()
{
    History_.resize(kHistoryLines);
}

void CConsole::Toggle()
{
    Open_ = !Open_;
    HistoryIndex_ = 0;
    if (Background_)
    {
        Background_->Visible = Open_;
        // The width is read again at each toggle, so the picture follows a screen width that
        // changed since InitBackground.
        Background_->Width = float(g_Settings.uScreenWidth);
    }
}

void CConsole::OnChar(char code)
{
    // Tested before the open check, since these keys must also work while the console is closed.
    // They therefore never reach the input line.
    if (code == '~' || code == '`')
    {
        Toggle();
        return;
    }
    if (!Open_)
    {
        return;
    }
    if (code == kEnter)
    {
        Enter();
    }
    else if (code == kBackspace)
    {
        if (!Input_.empty())
        {
            Input_.pop_back();
        }
    }
    else
    {
        Input_.push_back(code);
    }
}

// The echo and the separator are printed before the command runs, so its output is newer and is
// drawn nearer the prompt. An empty line goes the same way and also takes a history slot.
void CConsole::Enter()
{
    // The line is taken first: a command may print (and so touch nothing of the input), and
    // the history must get the line as typed.
    const std::string line = Input_;
    Print(">" + line);
    Print(kSeparator);
    Commands_.Execute(line);
    // One entry leaves as one arrives, which keeps the size at kHistoryLines: index 0 is the
    // oldest line and index 19 the newest.
    History_.erase(History_.begin());
    History_.push_back(line);
    Input_.clear();
    HistoryIndex_ = 0;
}

void CConsole::Print(const std::string& text)
{
    ++LineCount_;
    if (Output_.size() >= kOutputLines)
    {
        Output_.pop_back();
    }
    Output_.push_front(std::to_string(LineCount_) + ": " + text);
    if (Mirror_.is_open())
    {
        Mirror_ << Output_.front() << '\n' << std::flush;
    }
}

void CConsole::MirrorTo(const std::string& path)
{
    // An ofstream that is already open refuses a second open, so the earlier file is closed first.
    Mirror_.close();
    Mirror_.open(path, std::ios::out | std::ios::app);
}

void CConsole::PrintInt(int value)
{
    Print(std::to_string(value));
}

void CConsole::Draw()
{
    if (!Open_)
    {
        return;
    }
    NGraphics::QueueText(ConsoleText(kPromptTop, ">" + Input_, kPromptColor));
    // The lines climb from the prompt, newest lowest: the first is at 260 - 13 = 247 and the
    // nineteenth at 260 - 19 * 13 = 13.
    int top = kPromptTop - kLineSpacing;
    std::size_t drawn = 0;
    for (auto line = Output_.begin(); line != Output_.end() && drawn < kDrawnLines;
         ++line, ++drawn, top -= kLineSpacing)
    {
        NGraphics::QueueText(ConsoleText(top, *line, kLineColor));
    }
}

void CConsole::HistoryNext()
{
    // Wraps from 19 to 0. The recalled entry replaces whatever was being typed.
    HistoryIndex_ = (HistoryIndex_ + 1) % kHistoryLines;
    Input_ = History_[HistoryIndex_];
}

void CConsole::HistoryPrevious()
{
    // Enter leaves the index at 0, so the first step back goes to 19, the line just entered. The
    // zero case is separate because the index is unsigned.
    HistoryIndex_ = HistoryIndex_ == 0 ? std::uint32_t(kHistoryLines - 1) : HistoryIndex_ - 1;
    Input_ = History_[HistoryIndex_];
}
