/*
 * Loads XML files through TinyXML and reads typed values from their elements. LoadXmlRoot resolves
 * the path and reads the bytes, and ParseXmlRoot checks the nesting, evens out line ends and
 * parses. The returned root belongs to the caller's document and lives only as long as its
 * contents; null means failure, with the reason in why. The Query functions tell a missing number
 * from a bad one, and the Read functions build on them, using a fallback for both but logging only
 * the bad one.
 */
#include "platform/XmlHelpers.h"

#include "core/ReportHelpers.h"
#include "platform/Paths.h"

#include <tinyxml.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>

namespace
{
// TinyXML steps over a UTF-8 sequence by its lead byte's length without looking for the
// end: enough NULs after the text keep every such step inside the buffer.
constexpr std::size_t kNulPadding = 8;

// Without a terminator the result is the text's size, which ends the caller's scan.
std::size_t SkipPast(const std::string& text, std::size_t from, const char* end)
{
    const std::size_t at = text.find(end, from);
    return at == std::string::npos ? text.size() : at + std::char_traits<char>::length(end);
}

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

std::string Trimmed(const std::string& text)
{
    std::size_t begin = 0, end = text.size();
    while (begin < end && IsSpace(text[begin]))
    {
        ++begin;
    }
    while (end > begin && IsSpace(text[end - 1]))
    {
        --end;
    }
    return text.substr(begin, end - begin);
}

// The name is the document's value, which ParseXmlRoot sets before it parses.
std::string DocumentName(const TiXmlNode* node)
{
    const TiXmlDocument* document = node ? node->GetDocument() : nullptr;
    const char* name = document ? document->Value() : nullptr;
    return name && *name ? name : "an XML document";
}

void ReportBadNumber(const TiXmlElement* element, const std::string& text, const char* kind,
                     const std::string& fallback)
{
    LogError(DescribeXmlPlace(element) + ": \"" + (element->Value() ? element->Value() : "") +
             "\" holds \"" + text + "\", which is no " + kind + "; " + fallback + " is used");
}
} // namespace

// Measures the nesting with a plain loop, so that ParseXmlRoot can refuse a deep text before
// TinyXML's recursive parser uses up the stack on it. Self-closing elements do not count:
// "<a><b/><c></c></a>" gives 2.
int XmlNestingDepth(const std::string& text)
{
    int depth = 0, deepest = 0;
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n)
    {
        if (text[i] != '<')
        {
            ++i;
            continue;
        }
        // Comments and CDATA must be tested before the general "<!", which would also match them
        // and stop at the first '>' inside.
        if (text.compare(i, 4, "<!--") == 0)
        {
            i = SkipPast(text, i + 4, "-->");
        }
        else if (text.compare(i, 9, "<![CDATA[") == 0)
        {
            i = SkipPast(text, i + 9, "]]>");
        }
        else if (text.compare(i, 2, "<?") == 0)
        {
            i = SkipPast(text, i + 2, "?>");
        }
        else if (text.compare(i, 2, "<!") == 0)
        {
            i = SkipPast(text, i + 2, ">");
        }
        else if (text.compare(i, 2, "</") == 0)
        {
            // A surplus end tag leaves the depth at 0 instead of taking it below, which would hide
            // later nesting.
            depth = depth > 0 ? depth - 1 : 0;
            i = SkipPast(text, i + 2, ">");
        }
        else
        {
            // A start tag: to its '>' outside quoted attribute values.
            std::size_t j = i + 1;
            // Holds the quote character that is open, or 0. A '>' inside a value, as in <a
            // t="x>y">, must not end the tag.
            char quote = 0;
            for (; j < n; ++j)
            {
                const char c = text[j];
                if (quote)
                {
                    quote = c == quote ? 0 : quote;
                }
                else if (c == '"' || c == '\'')
                {
                    quote = c;
                }
                else if (c == '>')
                {
                    break;
                }
            }
            // A tag cut off by the end of the text has j equal to n; it counts as open, and i then
            // passes n and ends the loop.
            const bool empty = j < n && text[j - 1] == '/';
            if (!empty)
            {
                ++depth;
                deepest = std::max(deepest, depth);
            }
            i = j + 1;
        }
    }
    return deepest;
}

TiXmlElement* ParseXmlRoot(const std::string& text, const std::string& name,
                           TiXmlDocument& document, std::string& why)
{
    // Clearing deletes the document's earlier nodes, so element pointers taken from it before this
    // call become invalid.
    document.Clear();
    document.SetValue(name);
    const int depth = XmlNestingDepth(text);
    if (depth > kMaxXmlDepth)
    {
        why = "elements nest " + std::to_string(depth) + " deep, more than the " +
              std::to_string(kMaxXmlDepth) + " allowed";
        return nullptr;
    }
    // Line ends as TinyXML's own file reading leaves them (CR LF and CR become LF), then
    // the padding.
    std::string buffer;
    buffer.reserve(text.size() + kNulPadding);
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] == '\r')
        {
            buffer += '\n';
            // The LF of a CR LF pair is skipped, so the pair counts as one line in the rows
            // reported.
            if (i + 1 < text.size() && text[i + 1] == '\n')
            {
                ++i;
            }
            continue;
        }
        buffer += text[i];
    }
    buffer.append(kNulPadding, '\0');
    document.Parse(buffer.c_str(), nullptr, TIXML_DEFAULT_ENCODING);
    if (document.Error())
    {
        // TinyXML gives no place (row 0) for what it finds wanting at the end of the text.
        const std::string place = document.ErrorRow() > 0
                                      ? " at row " + std::to_string(document.ErrorRow()) +
                                            ", column " + std::to_string(document.ErrorCol())
                                      : " at the end of the file";
        why = std::string(document.ErrorDesc() ? document.ErrorDesc() : "malformed") + place;
        return nullptr;
    }
    TiXmlElement* root = document.FirstChildElement();
    if (!root)
    {
        why = "the file holds no element";
    }
    return root;
}

TiXmlElement* LoadXmlRoot(const std::string& path, TiXmlDocument& document, std::string& why)
{
    const std::filesystem::path resolved = NPlatform::ResolvePath(path);
    // A folder of that name opens as a file on Linux, with a nonsense length.
    std::error_code error;
    if (!std::filesystem::exists(resolved, error))
    {
        why = "the file does not exist";
        return nullptr;
    }
    if (!std::filesystem::is_regular_file(resolved, error))
    {
        why = "it is not a file";
        return nullptr;
    }
    std::ifstream file(resolved, std::ios::binary);
    std::string text(std::istreambuf_iterator<char>(file), {});
    // A stream that failed to open yields an empty text; this check tells it from an empty file.
    if (!file && !file.eof())
    {
        why = "the file cannot be read";
        return nullptr;
    }
    return ParseXmlRoot(text, path, document, why);
}

// For callers that need no reason: a failure shows only as null, and nothing is logged here.
TiXmlElement* LoadXmlRoot(const std::string& path, TiXmlDocument& document)
{
    std::string why;
    return LoadXmlRoot(path, document, why);
}

std::string DescribeXmlPlace(const TiXmlNode* node)
{
    return DocumentName(node) + " line " + std::to_string(node ? node->Row() : 0);
}

// Accepts the text only if all of it, apart from surrounding white space, is one number: " 1.5 "
// passes, "1.5px" fails. On failure value keeps what it had.
bool ParseWholeFloat(const std::string& text, float& value)
{
    const std::string trimmed = Trimmed(text);
    // Without this test an empty text would pass as 0, since strtod would stop where it started,
    // which is also the end.
    if (trimmed.empty())
    {
        return false;
    }
    errno = 0;
    char* end = nullptr;
    const double number = std::strtod(trimmed.c_str(), &end);
    // strtod also accepts "inf" and "nan", which isfinite refuses. 1e39 is finite as a double but
    // too large for a float, and converting it would be undefined.
    if (end != trimmed.c_str() + trimmed.size() || !std::isfinite(number) ||
        std::fabs(number) > double(std::numeric_limits<float>::max()))
    {
        return false;
    }
    value = static_cast<float>(number);
    return true;
}

bool ParseWholeInt(const std::string& text, int& value)
{
    const std::string trimmed = Trimmed(text);
    if (trimmed.empty())
    {
        return false;
    }
    errno = 0;
    char* end = nullptr;
    const long number = std::strtol(trimmed.c_str(), &end, 10);
    // Where long has 64 bits, 3000000000 raises no ERANGE and only the int limits catch it; where
    // it has 32, ERANGE does. "12.5" fails because strtol stops at the dot.
    if (end != trimmed.c_str() + trimmed.size() || errno == ERANGE ||
        number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max())
    {
        return false;
    }
    value = static_cast<int>(number);
    return true;
}

// A null element counts as Missing. The optional text receives the raw attribute for good and bad
// numbers alike, so that a caller can quote it; value changes only for Number.
EXmlNumber QueryXmlFloat(const TiXmlElement* element, const char* attribute, float& value,
                         std::string* text)
{
    const char* number = element ? element->Attribute(attribute) : nullptr;
    if (!number)
    {
        return EXmlNumber::Missing;
    }
    if (text)
    {
        *text = number;
    }
    return ParseWholeFloat(number, value) ? EXmlNumber::Number : EXmlNumber::Bad;
}

EXmlNumber QueryXmlInt(const TiXmlElement* element, const char* attribute, int& value,
                       std::string* text)
{
    const char* number = element ? element->Attribute(attribute) : nullptr;
    if (!number)
    {
        return EXmlNumber::Missing;
    }
    if (text)
    {
        *text = number;
    }
    return ParseWholeInt(number, value) ? EXmlNumber::Number : EXmlNumber::Bad;
}

// Reads the element's "value" attribute, as in <x value="3.5"/>. A missing element or attribute
// gives the fallback silently, because value starts as the fallback and is left alone.
float ReadXmlFloat(const TiXmlElement* element, float fallback)
{
    float value = fallback;
    std::string text;
    if (QueryXmlFloat(element, "value", value, &text) == EXmlNumber::Bad)
    {
        ReportBadNumber(element, text, "finite number", std::to_string(fallback));
        return fallback;
    }
    return value;
}

int ReadXmlInt(const TiXmlElement* element, int fallback)
{
    int value = fallback;
    std::string text;
    if (QueryXmlInt(element, "value", value, &text) == EXmlNumber::Bad)
    {
        ReportBadNumber(element, text, "whole number", std::to_string(fallback));
        return fallback;
    }
    return value;
}

// The components are read independently: a missing or bad child gets ReadXmlFloat's default
// fallback and leaves the other two intact.
NMath::Vector3 ReadXmlVector(const TiXmlElement* element)
{
    if (!element)
    {
        return {};
    }
    return {ReadXmlFloat(element->FirstChildElement("x")),
            ReadXmlFloat(element->FirstChildElement("y")),
            ReadXmlFloat(element->FirstChildElement("z"))};
}

// Only the exact text "true" counts; "TRUE" and "1" read as false, with no report.
bool ReadXmlBool(const TiXmlElement* element)
{
    if (!element || !element->GetText())
    {
        return false;
    }
    return std::string(element->GetText()) == "true";
}

// Returns a copy, so the text outlives the document. No element and no text both give an empty
// string.
std::string ReadXmlText(const TiXmlElement* element)
{
    if (!element || !element->GetText())
    {
        return {};
    }
    return element->GetText();
}
