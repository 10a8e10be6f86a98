/*
 * Runs the credits from a parsed document to the destruction of the object that owns them.
 * CreateFromDocument measures the text and creates the sprites, filling two pending lists. The
 * crawl state moves entries to the active lists as a line counter reaches their LineIndex, lifts
 * them and drops them at the top. Once all four lists are empty, the end state fades the
 * backgrounds and destroys the owner. Both states call ScrollBackground, so the backdrop keeps
 * moving through the fade.
 */
#include "ai/kinds/CreditsCrawlFSM.h"

#include "ai/GameServices.h"
#include "ai/kinds/KindHelpers.h"
#include "core/GameSettings.h"
#include "core/Globals.h"
#include "graphics/Graphics.h"
#include "graphics/SpriteComponent.h"
#include "graphics/TextManager.h"
#include "object/GameObject.h"
#include "object/ObjectFactory.h"
#include "platform/graphics/Font.h"

#include <algorithm>

namespace NAI::NStateMachine
{
namespace
{
using Data = CreditsCrawlFSM::ClientData;
using C = CreditsCrawlFSM;

constexpr float kFrameTime = 0.5f;

float BackBufferWidth()
{
    return float(g_Settings.uScreenWidth);
}
float BackBufferHeight()
{
    return float(g_Settings.uScreenHeight);
}

// Zero and negative ids stand for no object, as in a default CreditsPicture. The helpers below
// accept a null result.
NObject::CGameObject* Find(std::int32_t id)
{
    return id > 0 && g_pObjectFactory ? g_pObjectFactory->GetObjectByID(id) : nullptr;
}

NObject::CSpriteComponent* SpriteOf(std::int32_t id)
{
    NObject::CGameObject* object = Find(id);
    return object ? NObject::CSpriteComponent::Of(*object) : nullptr;
}

// A "TooltipImage" object showing the frame of the texture as its one animation "IDLE".
NObject::CGameObject* MakePicture(const std::string& texture, const NPlatform::IntRect& frame,
                                  float width, float height)
{
    NObject::CGameObject* object =
        g_pObjectFactory ? g_pObjectFactory->CreateObject("TooltipImage") : nullptr;
    NObject::CSpriteComponent* sprite = object ? NObject::CSpriteComponent::Of(*object) : nullptr;
    // The object is returned even without a sprite component, so the caller can still record its
    // id and have it destroyed with the rest. Null means that no object was made at all.
    if (!sprite)
    {
        return object;
    }
    NObject::SSpriteAnimationDescription description;
    description.TextureName = texture;
    description.Width = float(frame.right - frame.left);
    description.Height = float(frame.bottom - frame.top);
    description.Frames.push_back(
        {frame.left, frame.top, frame.right, frame.bottom, 0.0f, kFrameTime});
    NObject::CSpriteComponent::AnimationMap animations;
    animations["IDLE"] = std::make_unique<NObject::SpriteAnimation>();
    animations["IDLE"]->Assign(description, "IDLE");
    sprite->CopyAnimations(animations);
    sprite->SetAnimation("IDLE");
    sprite->Width = width;
    sprite->Height = height;
    sprite->SetVisible(true);
    return object;
}

float SpriteHeight(std::int32_t id)
{
    const NObject::CSpriteComponent* sprite = SpriteOf(id);
    return sprite ? sprite->Height : 0.0f;
}

NMath::Vector3 PositionOf(std::int32_t id)
{
    const NObject::CGameObject* object = Find(id);
    return object ? GetPosition(*object) : NMath::Vector3();
}

void MoveTo(std::int32_t id, const NMath::Vector3& position)
{
    if (NObject::CGameObject* object = Find(id))
    {
        SetPosition(*object, position);
    }
}

// Two copies stand flush with the right edge, one directly below the other; ScrollBackground does
// nothing with fewer. On a 1280 wide screen a 400 wide picture gets x = 880.
void CreateBackgrounds(CreditsCrawlFSMClientData& data)
{
    float w = 0.0f, h = 0.0f;
    if (g_pGraphics)
    {
        g_pGraphics->GetImageSize(C::kBackground, w, h);
    }
    for (int i = 0; i < 2; ++i)
    {
        NObject::CGameObject* background =
            MakePicture(C::kBackground, {0, 0, int(w), int(h)}, w, h);
        if (!background)
        {
            continue;
        }
        SetPosition(*background, {BackBufferWidth() - w, i == 0 ? 0.0f : h, 0.0f});
        data.Backgrounds.push_back(background->GetId());
    }
}
} // namespace

CreditsCrawlFSMClientData::~CreditsCrawlFSMClientData()
{
    for (std::int32_t background : Backgrounds)
    {
        DestroyObjectById(background);
    }
    for (const CreditsPicture& picture : PendingPictures)
    {
        DestroyObjectById(picture.Object);
    }
    for (const CreditsPicture& picture : ActivePictures)
    {
        DestroyObjectById(picture.Object);
    }
}

IStateMachine* CreditsCrawlFSM::GetInstance()
{
    static FiniteStateMachine<Data> machine("CreditsCrawlFSM",
                                            {{"CreditsCrawl",
                                              OnRecord(&C::CreditsCrawlEnter),
                                              OnRecord(&C::CreditsCrawlUpdate),
                                              DoNothing<Data>,
                                              {{{0, OnRecord(&C::CrawlFinished)}, "CreditsEnd"}}},
                                             {"CreditsEnd",
                                              OnRecord(&C::CreditsEndEnter),
                                              OnRecord(&C::CreditsEndUpdate),
                                              DoNothing<Data>,
                                              {}}});
    return &machine;
}

std::unique_ptr<BaseClientData> CreditsCrawlFSM::CreateClientData(NObject::CGameObject& owner,
                                                                  const TiXmlElement* /*element*/)
{
    SCreditsDocument document;
    LoadCreditsDocument(kCreditsDocumentPath, document);
    return CreateFromDocument(owner, document);
}

std::unique_ptr<BaseClientData>
CreditsCrawlFSM::CreateFromDocument(NObject::CGameObject& owner, const SCreditsDocument& document)
{
    auto record = std::make_shared<CreditsCrawlFSMClientData>();
    CreditsCrawlFSMClientData& data = *record;
    data.Owner = &owner;
    IGameServices* services = GetGameServices();
    if (services && services->HasLocalPlayer())
    {
        services->SetLocalPlayerHasGun(true);
    }
    CreateBackgrounds(data);

    data.Properties = document.Properties;
    const SCreditsProperties& p = data.Properties;
    // The fonts first: a line measured without its font would be 0 x 0.
    if (g_pTextManager)
    {
        g_pTextManager->SetFont(0, kFontFace, p.HeadingTextSize, 700);
        g_pTextManager->SetFont(1, kFontFace, p.LineTextSize, 400);
    }
    for (const SCreditsLineEntry& entry : document.Lines)
    {
        CreditsLine line;
        line.Text = entry.Text;
        line.Kind = entry.Kind;
        line.LineIndex = entry.LineIndex;
        line.Centred = entry.Centred;
        line.Font = entry.Kind == SCreditsLineEntry::HEADING ? 3 : 4;
        const NPlatform::IntRect size = g_pTextManager
                                            ? g_pTextManager->MeasureText(line.Font, line.Text)
                                            : NPlatform::IntRect{};
        // For now Right holds the measured width, which WidestLine needs; CreditsCrawlEnter
        // overwrites it with a screen coordinate. Height stays, as Bottom is recomputed from it.
        line.Right = size.right - size.left;
        line.Height = size.bottom - size.top;
        line.Bottom = line.Height;
        data.WidestLine = std::max(data.WidestLine, line.Right);
        data.PendingLines.push_back(std::move(line));
    }
    for (const SCreditsPictureEntry& entry : document.Pictures)
    {
        if (NObject::CGameObject* picture =
                MakePicture(entry.Texture, entry.Frame, entry.Width, entry.Height))
        {
            data.PendingPictures.push_back({picture->GetId(), entry.LineIndex});
        }
    }
    data.LineCounter = 0;
    data.BackgroundStep =
        p.BGScrollPixelsPerSecond > 0.0f ? 1.0f / p.BGScrollPixelsPerSecond : 0.0f;
    // The document refuses speeds and line sizes that are not positive.
    data.SecondsPerLine = float(p.LineSize) / float(p.CrawlPixelsPerSecond);
    if (services)
    {
        // Loading took time that is no frame's.
        services->RestampFrameTimer();
    }
    return std::make_unique<Data>(std::move(record));
}

// Parks all entries with their top at the screen's bottom edge until the counter releases them.
// Offsets count from the right edge: on a 1280 wide screen, a TextLeftOffset of 500 and a
// TextRightOffset of 100 put a line between x = 780 and 1180.
void CreditsCrawlFSM::CreditsCrawlEnter(CreditsCrawlFSMClientData& data)
{
    const float w = BackBufferWidth(), h = BackBufferHeight();
    const SCreditsProperties& p = data.Properties;
    // The first tick raises this to 0, so an entry with LineIndex 0 is released then rather than
    // missed.
    data.LineCounter = -1;
    for (CreditsLine& line : data.PendingLines)
    {
        line.Left = int(w) - p.TextLeftOffset;
        line.Right = int(w) - p.TextRightOffset;
        line.Top = int(h);
        line.Bottom = int(h) + line.Height;
        line.ExactTop = h;
    }
    for (const CreditsPicture& picture : data.PendingPictures)
    {
        MoveTo(picture.Object, {w - float(p.TextLeftOffset), h, 0.0f});
    }
}

void CreditsCrawlFSM::CreditsCrawlUpdate(CreditsCrawlFSMClientData& data)
{
    const float dt = g_FrameDelta;
    const SCreditsProperties& p = data.Properties;
    data.LineTimer += dt;
    // One line's time is LineSize over the crawl speed: 20 pixels at 40 per second take 0.5 s, so
    // the previous line has risen by about one line size when the next one starts.
    if (data.LineTimer >= data.SecondsPerLine)
    {
        data.LineTimer = 0.0f;
        ++data.LineCounter;
        // Only the front entry is compared, and only for equality. LineIndex must therefore rise
        // strictly within each list: a second entry with the same index would be passed over, stay
        // pending and block all behind it, and CrawlFinished would never hold. A line and a
        // picture may share an index.
        if (!data.PendingLines.empty() && data.PendingLines.front().LineIndex == data.LineCounter)
        {
            data.ActiveLines.splice(data.ActiveLines.end(), data.PendingLines,
                                    data.PendingLines.begin());
        }
        if (!data.PendingPictures.empty() &&
            data.PendingPictures.front().LineIndex == data.LineCounter)
        {
            data.ActivePictures.splice(data.ActivePictures.end(), data.PendingPictures,
                                       data.PendingPictures.begin());
        }
    }
    const float rise = float(p.CrawlPixelsPerSecond) * dt;
    for (CreditsLine& line : data.ActiveLines)
    {
        // The fraction lives in ExactTop. At 40 pixels per second and 0.01 s frames the rise is
        // 0.4; subtracting it from the truncated Top instead would cost a whole pixel each frame,
        // 720 to 719 to 718, and crawl at 100 pixels per second.
        line.ExactTop -= rise;
        line.Top = int(line.ExactTop);
        line.Bottom = line.Top + line.Height;
    }
    for (const CreditsPicture& picture : data.ActivePictures)
    {
        MoveTo(picture.Object, PositionOf(picture.Object) - NMath::Vector3(0.0f, rise, 0.0f));
    }
    // Entries are released in order and rise at one speed, so the front one has the highest top.
    // It goes once its lower edge is at or above CrawlEnd.
    if (!data.ActiveLines.empty() && data.ActiveLines.front().Bottom <= p.CrawlEnd)
    {
        data.ActiveLines.pop_front();
    }
    if (!data.ActivePictures.empty())
    {
        const CreditsPicture& first = data.ActivePictures.front();
        if (PositionOf(first.Object).y + SpriteHeight(first.Object) <= float(p.CrawlEnd))
        {
            // This has to precede pop_front, because first refers into the list node that
            // pop_front frees.
            DestroyObjectById(first.Object);
            data.ActivePictures.pop_front();
        }
    }
    for (const CreditsLine& line : data.ActiveLines)
    {
        NGraphics::TextRequest request;
        request.Layer = 0;
        request.Left = line.Left;
        request.Top = line.Top;
        request.Right = line.Right;
        request.Bottom = line.Bottom;
        request.Text = line.Text;
        request.Font = line.Font;
        request.Format = line.Centred ? NPlatform::kTextCenter : NPlatform::kTextLeft;
        request.Color = line.Color;
        NGraphics::QueueText(request);
    }
    ScrollBackground(data);
}

// The pending lists count too: between two entries far apart nothing may be active although the
// crawl has not ended. A document without entries is finished from the start.
bool CreditsCrawlFSM::CrawlFinished(const CreditsCrawlFSMClientData& data)
{
    return data.PendingLines.empty() && data.ActiveLines.empty() && data.PendingPictures.empty() &&
           data.ActivePictures.empty();
}

// Saves up frame time until it is worth about a pixel. At 20 pixels per second the step is 0.05 s:
// a first frame of 0.03 s only adds up, a second makes 0.06 s and moves the picture by 0.06 * 20 =
// 1.2 pixels.
void CreditsCrawlFSM::ScrollBackground(CreditsCrawlFSMClientData& data)
{
    if (data.Backgrounds.size() < 2 || data.BackgroundStep <= 0.0f)
    {
        return;
    }
    data.BackgroundTimer += g_FrameDelta;
    if (data.BackgroundTimer < data.BackgroundStep)
    {
        return;
    }
    const std::int32_t front = data.Backgrounds.front();
    const std::int32_t back = data.Backgrounds.back();
    NMath::Vector3 at = PositionOf(front);
    at.y -= data.BackgroundTimer * data.Properties.BGScrollPixelsPerSecond;
    MoveTo(front, at);
    const float height = SpriteHeight(front);
    // The lower picture is placed from the upper one instead of being moved by itself, so rounding
    // cannot build up a gap between them.
    MoveTo(back, {PositionOf(back).x, at.y + height, 0.0f});
    // With a height of 800 this holds from y = -799 upwards. Only the order changes here; the next
    // step places the picture below the new front.
    if (at.y + height - 1.0f <= 0.0f)
    {
        // It has left the top: it goes below the other.
        data.Backgrounds.pop_front();
        data.Backgrounds.push_back(front);
    }
    data.BackgroundTimer = 0.0f;
}

// Start and end differ in alpha alone, so a tinted background keeps its tint while fading. Without
// a sprite to ask, opaque white is the start.
void CreditsCrawlFSM::CreditsEndEnter(CreditsCrawlFSMClientData& data)
{
    const NObject::CSpriteComponent* sprite =
        data.Backgrounds.empty() ? nullptr : SpriteOf(data.Backgrounds.front());
    data.FadeStart = NMath::UnpackColor(sprite ? sprite->GetColor() : 0xFFFFFFFFu);
    data.FadeEnd = data.FadeStart;
    data.FadeEnd.a = 0.0f;
    data.FadeTimer = 0.0f;
}

void CreditsCrawlFSM::CreditsEndUpdate(CreditsCrawlFSMClientData& data)
{
    // Tested before the timer advances, so the owner is destroyed in the update after the one that
    // completes the fade. The backgrounds are left to the record's destructor.
    if (data.FadeTimer >= data.FadeTime)
    {
        if (g_pObjectFactory)
        {
            g_pObjectFactory->DestroyObject(data.Owner);
        }
        return;
    }
    ScrollBackground(data);
    data.FadeTimer += g_FrameDelta;
    // At 0.5 s of the 2 s, t is 0.25 and an alpha of 1 becomes 0.75.
    const float t = data.FadeTimer / data.FadeTime;
    const NMath::ColorF& a = data.FadeStart;
    const NMath::ColorF& b = data.FadeEnd;
    const std::uint32_t color = NMath::PackColor(a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t,
                                                 a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t);
    for (std::int32_t background : data.Backgrounds)
    {
        if (NObject::CSpriteComponent* sprite = SpriteOf(background))
        {
            sprite->SetColor(color);
        }
    }
}
} // namespace NAI::NStateMachine
