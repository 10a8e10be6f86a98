// Reading material files word by word.

#include "graphics/MaterialScript.h"

#include "core/ReportHelpers.h"
#include "platform/Paths.h"

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace NGraphics
{
namespace
{
// Hands out the text one whitespace-separated word at a time and counts newlines on the way, so
// ParseMaterialText can name the line of each statement. Besides the position it keeps one pending
// word: the tail NextFloat leaves when a number ends inside a word. Next serves that tail before
// it moves on in the text.
class WordReader
{
public:
    explicit WordReader(const std::string& text) : m_Text(text) {}

    // The next word, or false at the end of the text.
    bool Next(std::string& word)
    {
        if (!m_Pending.empty())
        {
            word = m_Pending;
            m_Pending.clear();
            return true;
        }
        // The cast matters: isspace is undefined for negative values, which a plain char may hold
        // for bytes above 127.
        while (m_Pos < m_Text.size() && std::isspace(static_cast<unsigned char>(m_Text[m_Pos])))
        {
            if (m_Text[m_Pos] == '\n')
            {
                ++m_Line;
            }
            ++m_Pos;
        }
        if (m_Pos >= m_Text.size())
        {
            return false;
        }
        const std::size_t start = m_Pos;
        while (m_Pos < m_Text.size() && !std::isspace(static_cast<unsigned char>(m_Text[m_Pos])))
        {
            ++m_Pos;
        }
        word = m_Text.substr(start, m_Pos - start);
        return true;
    }
    // A float read the way stream extraction reads one: the leading number of the next
    // word; what follows it in the word is read as the next word.
    bool NextFloat(float& value)
    {
        // For "0.5//dim" the value is 0.5 and "//dim" becomes pending; the main loop then gets it
        // as the next word and treats it as a comment. When the number fills the whole word,
        // getline finds nothing and the pending word stays empty.
        std::string word;
        if (!Next(word))
        {
            return false;
        }
        std::istringstream in(word);
        if (!(in >> value))
        {
            return false;
        }
        std::string rest;
        std::getline(in, rest);
        m_Pending = rest;
        return true;
    }
    // Stops in front of the newline instead of consuming it, because Next does the counting;
    // swallowing it here would make later line numbers too low.
    void SkipLine()
    {
        m_Pending.clear();
        while (m_Pos < m_Text.size() && m_Text[m_Pos] != '\n')
        {
            ++m_Pos;
        }
    }
    int Line() const { return m_Line; }

private:
    // Held by reference, so the text must outlive the reader.
    const std::string& m_Text;
    std::size_t m_Pos = 0;
    int m_Line = 1;
    std::string m_Pending;
};

// One row of the format's table. The two counts tell ParseMaterialText which operands to read
// after the keyword, names first and then the value.
struct Keyword
{
    const char* word;
    MaterialOp op;
    int names;  // words after the keyword (name, value)
    int values; // floats in a value word (or 1 for "float")
};

const Keyword kKeywords[] = {
    {"shader", MaterialOp::Shader, 1, 0},
    {"begin", MaterialOp::Begin, 0, 0},
    {"technique", MaterialOp::Technique, 1, 0},
    {"float", MaterialOp::Float, 1, 1},
    {"float3", MaterialOp::Float3, 1, 3},
    {"float4", MaterialOp::Float4, 1, 4},
    {"float4x4", MaterialOp::Float4x4, 1, 16},
    {"texture", MaterialOp::Texture, 2, 0},
    {"rendertarget", MaterialOp::RenderTarget, 1, 0},
    {"rttexture", MaterialOp::RtTexture, 2, 0},
    {"end", MaterialOp::End, 0, 0},
};
} // namespace

// For <1,0.5,0> the delimiters at indexes 2, 6 and 8 end "1", "0.5" and "0", giving 3. An empty
// component such as the middle of <1,,2> reads as 0, and an empty word returns 0 without touching
// out.
int ParseValueWord(const std::string& word, float* out, int max)
{
    int count = 0;
    std::size_t start = 1;
    for (std::size_t i = 1; i < word.size() && count < max; ++i)
    {
        if (word[i] == ',' || word[i] == '>')
        {
            out[count++] = float(std::atof(word.substr(start, i - start).c_str()));
            start = i + 1;
        }
    }
    return count;
}

MaterialScript ParseMaterialText(const std::string& text, const std::string& name)
{
    const std::string source = name.empty() ? "Material: " : "Material " + name + ": ";
    MaterialScript script;
    WordReader reader(text);
    std::string word;
    // Unknown words are told once per file: the first with its line, and how many.
    std::string firstUnknown;
    int firstUnknownLine = 0, unknown = 0;
    while (reader.Next(word))
    {
        const Keyword* kw = nullptr;
        for (const Keyword& k : kKeywords)
        {
            if (word == k.word)
            {
                kw = &k;
                break;
            }
        }
        // Comments are looked for only among words that match no keyword, at the place where a
        // statement would start.
        if (kw == nullptr)
        {
            if (word.find("//") != std::string::npos)
            {
                reader.SkipLine();
            }
            else if (!word.empty())
            {
                if (unknown++ == 0)
                {
                    firstUnknown = word;
                    firstUnknownLine = reader.Line();
                }
            }
            continue;
        }
        MaterialStatement st;
        st.op = kw->op;
        st.line = reader.Line();
        if (kw->op == MaterialOp::Float4x4)
        {
            for (int r = 0; r < 4; ++r)
            {
                // Indexes 0, 5, 10 and 15 are the diagonal. A short value word then overwrites
                // only the leading components: <2> gives a matrix with 2 in the first place and
                // the identity elsewhere.
                st.values[r * 5] = 1.0f;
            }
        }
        // When the text ends in the middle of a statement, that statement is dropped and the
        // earlier ones are kept. Leaving by break rather than return still lets the unknown words
        // be reported below.
        if (kw->names >= 1 && !reader.Next(st.name))
        {
            break;
        }
        if (kw->names >= 2 && !reader.Next(st.value))
        {
            break;
        }
        if (kw->op == MaterialOp::Float)
        {
            if (!reader.NextFloat(st.values[0]))
            {
                LogError(source + "Unable to read number: \"float " + st.name + "\" on line " +
                         std::to_string(st.line) +
                         " has no number; the rest of the file is skipped");
                break;
            }
        }
        else if (kw->values > 0)
        {
            std::string valueWord;
            if (!reader.Next(valueWord))
            {
                break;
            }
            float read[16];
            // The array is not initialised, so only the n components actually read are copied; the
            // rest of st.values keeps its defaults. The table's largest count is 16, which is what
            // the array holds.
            const int n = ParseValueWord(valueWord, read, kw->values);
            for (int i = 0; i < n; ++i)
            {
                st.values[i] = read[i];
            }
        }
        script.statements.push_back(std::move(st));
    }
    if (unknown > 0)
    {
        // Only the first 40 characters are shown, so a file without white space cannot flood the
        // log.
        const std::string shown =
            firstUnknown.size() > 40 ? firstUnknown.substr(0, 40) + "..." : firstUnknown;
        LogError(source + "Unknown token \"" + shown + "\" on line " +
                 std::to_string(firstUnknownLine) + "; " + std::to_string(unknown) +
                 (unknown == 1 ? " unknown word" : " unknown words") + " skipped in all");
    }
    return script;
}

bool ParseMaterialFile(const std::string& gamePath, MaterialScript& out)
{
    // Binary mode passes the bytes through unchanged; a carriage return before a newline is white
    // space to the reader and needs no special care.
    std::ifstream in(NPlatform::ResolvePath(gamePath), std::ios::binary);
    if (!in)
    {
        LogError("Material: Unable to open file " + gamePath);
        out = {};
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    out = ParseMaterialText(text.str(), gamePath);
    return true;
}
} // namespace NGraphics
