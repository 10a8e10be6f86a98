#pragma once
// "CreditsCrawlFSM": the credits. Its data reads the credits document, lays the entries out
// on numbered lines and sets up a background picture that scrolls endlessly at the right of
// the screen; the text lines and pictures then crawl up the screen, each entering at the
// bottom when its line comes up; once everything has left, the background fades out over
// two seconds and the credits object marks itself dead. No parameters.

#include "ai/StateMachine.h"
#include "ai/kinds/CreditsDocument.h"
#include "core/Color.h"

#include <cstdint>
#include <deque>
#include <list>
#include <memory>
#include <string>

class TiXmlElement;

namespace NObject
{
class CGameObject;
}

namespace NAI::NStateMachine
{
struct CreditsLine
{
    std::string Text;
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
    NMath::ColorF Color{0.0f, 0.0f, 0.0f, 1.0f};
    int Kind = SCreditsLineEntry::LINE;
    int LineIndex = 0;
    // The top as it crawls; the rectangle holds it truncated.
    float ExactTop = 0.0f;
    bool Centred = false;
    // The text layer's configurable fonts: 3 for headings, 4 for lines.
    int Font = 4;
    int Height = 0;
};

struct CreditsPicture
{
    // The picture's screen sprite, by object id.
    std::int32_t Object = 0;
    int LineIndex = 0;
};

struct CreditsCrawlFSMClientData
{
    // Marks the backgrounds and the pictures still held dead: they go with the credits,
    // whether the crawl ended or its level was left.
    ~CreditsCrawlFSMClientData();

    NObject::CGameObject* Owner = nullptr;
    SCreditsProperties Properties;
    int LineCounter = 0;
    int WidestLine = 0;
    float SecondsPerLine = 0.0f;
    float LineTimer = 0.0f;
    // 1 / BGScrollPixelsPerSecond; 0: the background stands still.
    float BackgroundStep = 0.0f;
    float BackgroundTimer = 0.0f;
    // The two background objects in scroll order, the upper first.
    std::deque<std::int32_t> Backgrounds;
    std::list<CreditsLine> PendingLines;
    std::list<CreditsLine> ActiveLines;
    std::list<CreditsPicture> PendingPictures;
    std::list<CreditsPicture> ActivePictures;
    NMath::ColorF FadeStart;
    NMath::ColorF FadeEnd;
    float FadeTime = 2.0f;
    float FadeTimer = 0.0f;
};

class CreditsCrawlFSM
{
public:
    using ClientData = SharedClientData<CreditsCrawlFSMClientData>;

    static IStateMachine* GetInstance();
    // Reads the credits document (its path is the game's), sets the two text fonts and
    // measures the lines with them, and makes the background and picture sprites.
    static std::unique_ptr<BaseClientData> CreateClientData(NObject::CGameObject& owner,
                                                            const TiXmlElement* element);
    // The same from a document already read (tests).
    static std::unique_ptr<BaseClientData> CreateFromDocument(NObject::CGameObject& owner,
                                                              const SCreditsDocument& document);

    static void CreditsCrawlEnter(CreditsCrawlFSMClientData& data);
    static void CreditsCrawlUpdate(CreditsCrawlFSMClientData& data);
    static bool CrawlFinished(const CreditsCrawlFSMClientData& data);
    static void CreditsEndEnter(CreditsCrawlFSMClientData& data);
    static void CreditsEndUpdate(CreditsCrawlFSMClientData& data);
    static void ScrollBackground(CreditsCrawlFSMClientData& data);

    static constexpr const char* kBackground = "credits_background.png";
    static constexpr const char* kFontFace = "Courier New";
};
} // namespace NAI::NStateMachine
