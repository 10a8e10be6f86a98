/*
 * Turns a credits XML tree into three collections in an SCreditsDocument: properties, text lines
 * and pictures. One running line counter ties them together: each entry stores the counter's value
 * as its line index, then moves the counter on by the lines it takes. LoadCreditsDocument clears
 * the document and hands the root to ReadCreditsDocument, which walks the children once, in order.
 * Because of that single pass, a picture is measured with the properties read before it, so a
 * "Properties" element placed after a "Texture" has no effect on that picture.
 */
#include "ai/kinds/CreditsDocument.h"

#include "core/ReportHelpers.h"
#include "platform/XmlHelpers.h"

#include <tinyxml.h>

#include <algorithm>
#include <cmath>

namespace NAI::NStateMachine
{
namespace
{
const char* const kWhere = "Credits: ";
// Far more lines than any credits hold (at a line a second, half a year of crawling): the
// line counter stops here rather than overflowing on a huge line break or picture.
constexpr long long kMostLines = 1 << 24;

// The sum is made in long long, so it cannot overflow before it is capped: 16777210 plus 100 lines
// gives 16777216. There is no lower bound, so callers must not pass a negative count. Entries
// added once the cap is reached share the same line index.
void AdvanceLines(int& counter, long long lines)
{
    counter = int(std::min(kMostLines, (long long)counter + lines));
}

// Underscores in the document's text stand for spaces; the text is taken by value, so the caller's
// string stays as it was.
std::string Spaced(std::string text)
{
    std::replace(text.begin(), text.end(), '_', ' ');
    return text;
}

// Only the exact, lower-case "center" counts; a missing attribute or another word means not
// centred.
bool Centred(const TiXmlElement& element)
{
    const char* align = element.Attribute("align");
    return align && std::string(align) == "center";
}

// A positive whole number for the property, or the value kept (logged).
void ReadPositive(const TiXmlElement& element, const char* name, int& value)
{
    int read = 0;
    if (element.QueryIntAttribute("value", &read) != TIXML_SUCCESS)
    {
        LogError(std::string(kWhere) + "\"" + name + "\" has no whole number; " +
                 std::to_string(value) + " is kept");
    }
    else if (read <= 0)
    {
        LogError(std::string(kWhere) + "\"" + name + "\" of " + std::to_string(read) +
                 " refused: it must be positive; " + std::to_string(value) + " is kept");
    }
    else
    {
        value = read;
    }
}

// Zero and negative numbers are accepted here, unlike in ReadPositive. When the attribute is
// missing or is no number, TinyXML leaves the value alone, so the default stays, without a log
// line.
void ReadInt(const TiXmlElement& element, int& value)
{
    element.QueryIntAttribute("value", &value);
}

// Read as a double first, so that a NaN or an infinity can be turned away before it replaces the
// value.
void ReadFloat(const TiXmlElement& element, float& value)
{
    double read = 0.0;
    if (element.QueryDoubleAttribute("value", &read) == TIXML_SUCCESS && std::isfinite(read))
    {
        value = float(read);
    }
}

// Writes into the properties in place: a name that is absent keeps what is there, and for a
// repeated name the last accepted value wins.
void ReadProperties(const TiXmlElement& properties, SCreditsProperties& p)
{
    for (const TiXmlElement* child = properties.FirstChildElement(); child;
         child = child->NextSiblingElement())
    {
        const std::string name = child->Value() ? child->Value() : "";
        if (name == "HeadingTextSize")
        {
            ReadInt(*child, p.HeadingTextSize);
        }
        else if (name == "LineTextSize")
        {
            ReadInt(*child, p.LineTextSize);
        }
        else if (name == "TextLeftOffset")
        {
            ReadInt(*child, p.TextLeftOffset);
        }
        else if (name == "TextRightOffset")
        {
            ReadInt(*child, p.TextRightOffset);
        }
        else if (name == "BGScrollPixelsPerSecond")
        {
            ReadFloat(*child, p.BGScrollPixelsPerSecond);
        }
        else if (name == "CrawlPixelsPerSecond")
        {
            ReadPositive(*child, "CrawlPixelsPerSecond", p.CrawlPixelsPerSecond);
        }
        else if (name == "LineSize")
        {
            // AddPicture divides by LineSize, so it must never become zero.
            ReadPositive(*child, "LineSize", p.LineSize);
        }
        else if (name == "CrawlEnd")
        {
            ReadInt(*child, p.CrawlEnd);
        }
        else if (name == "EndTimer")
        {
            ReadFloat(*child, p.EndTimer);
        }
        // Other names are not properties.
    }
}

void AddLine(SCreditsDocument& document, int& counter, std::string text, int kind, bool centred)
{
    document.Lines.push_back({Spaced(std::move(text)), kind, counter, centred});
    AdvanceLines(counter, kind == SCreditsLineEntry::HEADING ? 2 : 1);
}

// Checks everything before it touches the counter or the list, so a refused picture takes no lines
// and the next entry moves up into its place.
void AddPicture(SCreditsDocument& document, int& counter, const TiXmlElement& element)
{
    const std::string name = ReadXmlText(element.FirstChildElement("Name"));
    const TiXmlElement* frame = element.FirstChildElement("Frame");
    if (name.empty() || !frame)
    {
        LogError(std::string(kWhere) + "a \"Texture\" without \"Name\" or \"Frame\" is skipped");
        return;
    }
    SCreditsPictureEntry picture;
    picture.Texture = name;
    frame->QueryIntAttribute("left", &picture.Frame.left);
    frame->QueryIntAttribute("top", &picture.Frame.top);
    frame->QueryIntAttribute("right", &picture.Frame.right);
    frame->QueryIntAttribute("bottom", &picture.Frame.bottom);
    // Widened before subtracting, since the difference of two extreme int edges would not fit an
    // int.
    const long long frameWidth = (long long)picture.Frame.right - picture.Frame.left;
    const long long frameHeight = (long long)picture.Frame.bottom - picture.Frame.top;
    if (frameWidth <= 0 || frameHeight <= 0)
    {
        LogError(std::string(kWhere) + "the frame of \"" + name + "\" has no width or height; " +
                 "the picture is skipped");
        return;
    }
    const SCreditsProperties& p = document.Properties;
    // The left offset is the larger one: the defaults give 450 - 20 = 430 for the column.
    const long long columnWidth = (long long)p.TextLeftOffset - p.TextRightOffset;
    if (columnWidth <= 0)
    {
        LogError(std::string(kWhere) + "the text column (\"TextLeftOffset\" " +
                 std::to_string(p.TextLeftOffset) + ", \"TextRightOffset\" " +
                 std::to_string(p.TextRightOffset) + ") has no width; \"" + name + "\" is skipped");
        return;
    }
    picture.Width = float(columnWidth);
    // The frame's own proportions, in floats (its left and top count).
    picture.Height = float(frameHeight) / float(frameWidth) * picture.Width;
    picture.LineIndex = counter;
    // A part of a line counts as a whole one, so that the next entry starts below the picture. A
    // 200 by 100 frame in a 430 wide column is 215 high, which at a LineSize of 32 is 6.7 and
    // takes 7 lines. The cap is applied while the number is still a double, because converting one
    // too large for long long is undefined.
    AdvanceLines(counter, (long long)std::min(double(kMostLines),
                                              std::ceil(double(picture.Height) / p.LineSize)));
    document.Pictures.push_back(std::move(picture));
}
} // namespace

void ReadCreditsDocument(const TiXmlElement& root, SCreditsDocument& document)
{
    int counter = 0;
    for (const TiXmlElement* element = root.FirstChildElement(); element;
         element = element->NextSiblingElement())
    {
        const std::string name = element->Value() ? element->Value() : "";
        if (name == "Properties")
        {
            ReadProperties(*element, document.Properties);
        }
        else if (name == "Heading")
        {
            const char* text = element->Attribute("text");
            if (!text)
            {
                LogError(std::string(kWhere) + "a \"Heading\" without \"text\" shows empty");
            }
            // A heading without text is still added and still takes its two lines, which keeps the
            // lines below it in place.
            AddLine(document, counter, text ? text : "", SCreditsLineEntry::HEADING,
                    Centred(*element));
            for (const TiXmlElement* line = element->FirstChildElement("Text"); line;
                 line = line->NextSiblingElement("Text"))
            {
                AddLine(document, counter, ReadXmlText(line), SCreditsLineEntry::LINE,
                        Centred(*line));
            }
        }
        else if (name == "Text")
        {
            AddLine(document, counter, ReadXmlText(element), SCreditsLineEntry::LINE,
                    Centred(*element));
        }
        else if (name == "LineBreak")
        {
            // Stays 0 when "value" is missing or is no number, so such a break adds no lines.
            int lines = 0;
            element->QueryIntAttribute("value", &lines);
            if (lines < 0)
            {
                // A later line would have an index the counter already passed and never
                // enter: the credits would never end.
                LogError(std::string(kWhere) + "a \"LineBreak\" of " + std::to_string(lines) +
                         " refused");
                continue;
            }
            AdvanceLines(counter, lines);
        }
        else if (name == "Texture")
        {
            AddPicture(document, counter, *element);
        }
    }
}

bool LoadCreditsDocument(const std::string& path, SCreditsDocument& document)
{
    // Reset before loading, so that a failed load cannot leave the entries of an earlier one.
    document = SCreditsDocument();
    // Owns the elements that the root leads to, so it has to stay in scope until the reading is
    // done.
    TiXmlDocument file;
    const TiXmlElement* root = LoadXmlRoot(path, file);
    if (!root)
    {
        LogError(std::string(kWhere) + "\"" + path + "\" does not load; no credits to show");
        return false;
    }
    ReadCreditsDocument(*root, document);
    return true;
}
} // namespace NAI::NStateMachine
