#pragma once
// The credits document ("game data\ui definitions\credits.xml"): layout properties, then
// headings, text lines, line breaks and pictures in document order, laid out on numbered
// lines. A heading takes two lines, a text line one, a line break as many as it says, a
// picture as many as its height needs at the text column's width.
//
// The values are checked: a crawl speed or line size that is not positive, a negative line
// break, and a picture frame without width or height or a text column without width are
// refused with a log line (the default, nothing, and no picture respectively), and the line
// numbers stop short of overflowing, so the crawl always moves and ends.

#include "platform/graphics/GraphicsTypes.h"

#include <string>
#include <vector>

class TiXmlElement;

namespace NAI::NStateMachine
{
struct SCreditsProperties
{
    int HeadingTextSize = 25;
    int LineTextSize = 18;
    int TextLeftOffset = 450;
    int TextRightOffset = 20;
    float BGScrollPixelsPerSecond = 0.0f;
    int CrawlPixelsPerSecond = 60;
    int LineSize = 32;
    int CrawlEnd = 0;
    // Read; it changes nothing.
    float EndTimer = 0.0f;
};

struct SCreditsLineEntry
{
    enum Kind
    {
        HEADING = 0,
        LINE = 1,
    };

    std::string Text;
    int Kind = LINE;
    int LineIndex = 0;
    bool Centred = false;
};

struct SCreditsPictureEntry
{
    std::string Texture;
    NPlatform::IntRect Frame;
    // The sprite's size: the text column's width, and the frame's proportions.
    float Width = 0.0f;
    float Height = 0.0f;
    int LineIndex = 0;
};

struct SCreditsDocument
{
    SCreditsProperties Properties;
    std::vector<SCreditsLineEntry> Lines;
    std::vector<SCreditsPictureEntry> Pictures;
};

inline constexpr const char* kCreditsDocumentPath = "game data\\ui definitions\\credits.xml";

// Reads the root's children in order into the document (lines and pictures in line order).
void ReadCreditsDocument(const TiXmlElement& root, SCreditsDocument& document);
// Loads the file and reads it; false (logged, the document left empty with its default
// properties) when the file does not load.
bool LoadCreditsDocument(const std::string& path, SCreditsDocument& document);
} // namespace NAI::NStateMachine
