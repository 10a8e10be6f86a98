// Fuzzes the reading of the credits document (the bytes are the file's XML), then checks
// what the crawl relies on: it always moves (a positive speed and line size), its lines and
// pictures come in line order (so each one's turn comes and the credits end), and every
// picture has a finite size.

#include "ai/kinds/CreditsDocument.h"

#include <tinyxml.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

// The game's report helper, silenced.
void LogError(const std::string&) {}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    // TinyXML's Parse steps over a UTF-8 sequence by the length its lead byte gives, so on a
    // buffer of exactly the text's size a cut-short sequence at the end is read past (the
    // library's fault, not the reader's): the text is parsed with zero bytes to spare.
    const std::string padded = text + std::string(16, '\0');
    TiXmlDocument file;
    file.Parse(padded.c_str());
    const TiXmlElement* root = file.RootElement();
    if (!root)
    {
        return 0;
    }
    NAI::NStateMachine::SCreditsDocument document;
    NAI::NStateMachine::ReadCreditsDocument(*root, document);
    const NAI::NStateMachine::SCreditsProperties& p = document.Properties;
    if (p.CrawlPixelsPerSecond <= 0 || p.LineSize <= 0)
    {
        __builtin_trap();
    }
    int last = 0;
    for (const auto& line : document.Lines)
    {
        if (line.LineIndex < last)
        {
            __builtin_trap();
        }
        last = line.LineIndex;
    }
    last = 0;
    for (const auto& picture : document.Pictures)
    {
        if (picture.LineIndex < last || !std::isfinite(picture.Width) ||
            !std::isfinite(picture.Height) || picture.Height < 0.0f)
        {
            __builtin_trap();
        }
        last = picture.LineIndex;
    }
    return 0;
}
