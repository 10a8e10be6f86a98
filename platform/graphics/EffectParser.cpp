// The effect parser: our ".fx" text (Effect.h) read into parameters, techniques, passes with
// their states and samplers, and the GLSL blocks the passes name.

#include "platform/graphics/EffectRecords.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string>

namespace NPlatform
{
namespace
{
// Reads effect text in one forward pass: CTokenizer cuts it into tokens, and CEffect::Parse, a
// recursive-descent parser written as one function, consumes them with a single token of
// lookahead. The small Parse helpers in between turn words and numbers into parameter types,
// render states and state values. Results collect in Parameters_, Techniques_ and Source_. Names
// that refer to other statements, such as a pass's programs or a sampler's texture, are stored
// unchecked, because their declarations may come later; Build resolves them. Parsing stops at the
// first error.
struct Token
{
    enum Kind
    {
        kEnd,
        kWord,
        kNumber,
        kSymbol,
        kBlock
    } Kind = kEnd;
    // For kEnd this is empty at the true end of the text, but holds an error message when a block
    // was left open. Parse tells the two apart by that.
    std::string Text;
    // The line the token starts on, counted from 1. A block spanning many lines keeps the line of
    // its "<<<".
    int Line = 1;
};

// Moves forward only and cannot put a token back, so a caller that reads one token too many has to
// keep it, as Parse does with its token variable.
class CTokenizer
{
public:
    explicit CTokenizer(const std::string& text) : Text_(text) {}

    // Tries the token forms in order: end, block, word, number, and last a single-character
    // symbol. Each call that does not return kEnd moves on by at least one character, so a loop
    // that stops at kEnd terminates.
    Token Next()
    {
        SkipSpace();
        Token token;
        token.Line = Line_;
        if (Pos_ >= Text_.size())
        {
            return token;
        }
        const char c = Text_[Pos_];
        // Tested ahead of symbols, or the mark would come out as three separate "<" tokens.
        if (Text_.compare(Pos_, 3, "<<<") == 0)
        {
            Pos_ += 3;
            // The block ends at the first ">>>", wherever it stands, so the GLSL inside cannot
            // contain that sequence, not even in a comment.
            const std::size_t end = Text_.find(">>>", Pos_);
            token.Kind = Token::kBlock;
            token.Text =
                Text_.substr(Pos_, end == std::string::npos ? std::string::npos : end - Pos_);
            // Newlines inside a block never pass through SkipSpace, so they are counted here;
            // otherwise each error after the block would name too low a line.
            for (char t : token.Text)
            {
                Line_ += t == '\n';
            }
            Pos_ = end == std::string::npos ? Text_.size() : end + 3;
            // With no closing mark the rest of the text is swallowed. Returning kEnd stops the
            // callers' loops, and the message travels in Text while Line still points at the
            // opening mark.
            if (end == std::string::npos)
            {
                token.Kind = Token::kEnd;
                token.Text = "unterminated <<< block";
            }
            return token;
        }
        // The cast matters: the ctype functions are undefined for negative values, which a plain
        // char can hold for bytes above 127.
        if (std::isalpha(static_cast<unsigned char>(c)) || c == '_')
        {
            const std::size_t start = Pos_;
            while (Pos_ < Text_.size() &&
                   (std::isalnum(static_cast<unsigned char>(Text_[Pos_])) || Text_[Pos_] == '_'))
            {
                ++Pos_;
            }
            token.Kind = Token::kWord;
            token.Text = Text_.substr(start, Pos_ - start);
            return token;
        }
        // strtod decides where the number ends: for "-0.5;" it takes four characters and leaves
        // the ";" for the next call. A lone "-" or "." converts nothing, so end equals begin and
        // the character falls through to become a symbol.
        if (std::isdigit(static_cast<unsigned char>(c)) || c == '-' || c == '+' || c == '.')
        {
            const char* begin = Text_.c_str() + Pos_;
            char* end = nullptr;
            std::strtod(begin, &end);
            if (end != begin)
            {
                token.Kind = Token::kNumber;
                token.Text.assign(begin, std::size_t(end - begin));
                Pos_ += std::size_t(end - begin);
                return token;
            }
        }
        // Symbols are one character each and are not checked here. An unknown one such as "?" is
        // rejected by whichever rule in Parse meets it.
        token.Kind = Token::kSymbol;
        token.Text = std::string(1, c);
        ++Pos_;
        return token;
    }

private:
    void SkipSpace()
    {
        while (Pos_ < Text_.size())
        {
            const char c = Text_[Pos_];
            // Tested before isspace, which is also true for a newline and would skip it without
            // counting the line.
            if (c == '\n')
            {
                ++Line_;
                ++Pos_;
            }
            else if (std::isspace(static_cast<unsigned char>(c)))
            {
                ++Pos_;
            }
            else if (Text_.compare(Pos_, 2, "//") == 0)
            {
                // Stops in front of the newline, so that the first branch of the outer loop counts
                // it.
                while (Pos_ < Text_.size() && Text_[Pos_] != '\n')
                {
                    ++Pos_;
                }
            }
            else
            {
                break;
            }
        }
    }

    // A reference, not a copy: the text must outlive the tokenizer.
    const std::string& Text_;
    std::size_t Pos_ = 0;
    int Line_ = 1;
};

std::string Upper(std::string s)
{
    for (char& c : s)
    {
        c = char(std::toupper(static_cast<unsigned char>(c)));
    }
    return s;
}

// Matches the type name exactly, case included. elements is the number of values in one array
// element, for example 16 for float4x4; it is 0 for textures, which therefore hold no numeric
// storage. Both outputs stay untouched when the word is unknown.
bool ParseType(const std::string& word, CEffect::ParamType& type, int& elements)
{
    using T = CEffect::ParamType;
    static const std::pair<const char*, std::pair<T, int>> kTypes[] = {
        {"float", {T::Float, 1}},
        {"float2", {T::Float2, 2}},
        {"float3", {T::Float3, 3}},
        {"float4", {T::Float4, 4}},
        {"int", {T::Int, 1}},
        {"float4x4", {T::Float4x4, 16}},
        {"texture2D", {T::Texture2D, 0}},
        {"textureCube", {T::TextureCube, 0}},
    };
    for (const auto& [name, value] : kTypes)
    {
        if (word == name)
        {
            type = value.first;
            elements = value.second;
            return true;
        }
    }
    return false;
}

// The name is upper-cased before the search, so the table's entries must be upper case or they can
// never match. state is written only on success.
bool ParseState(const std::string& name, RenderState& state)
{
    static const std::pair<const char*, RenderState> kStates[] = {
        {"ZENABLE", RenderState::ZEnable},
        {"ZWRITEENABLE", RenderState::ZWriteEnable},
        {"ZFUNC", RenderState::ZFunc},
        {"ALPHABLENDENABLE", RenderState::AlphaBlendEnable},
        {"SRCBLEND", RenderState::SrcBlend},
        {"DESTBLEND", RenderState::DestBlend},
        {"ALPHATESTENABLE", RenderState::AlphaTestEnable},
        {"ALPHAFUNC", RenderState::AlphaFunc},
        {"ALPHAREF", RenderState::AlphaRef},
        {"CULLMODE", RenderState::CullMode},
    };
    const std::string upper = Upper(name);
    for (const auto& [text, value] : kStates)
    {
        if (upper == text)
        {
            state = value;
            return true;
        }
    }
    return false;
}

// A state written as a number: digits only, within what the state takes.
bool ParseStateNumber(const std::string& text, std::uint32_t& value)
{
    // Nine digits at most: 999999999 still fits in 32 bits, so the conversion below cannot
    // overflow. The digit test turns away signs, points and exponents that the tokenizer accepts
    // as part of a number.
    if (text.empty() || text.size() > 9 ||
        !std::all_of(text.begin(), text.end(),
                     [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }))
    {
        return false;
    }
    value = std::uint32_t(std::strtoul(text.c_str(), nullptr, 10));
    return true;
}

// Accepts a value as a number or as a word and checks it against the one state it is for. value is
// written only on success, so the caller must test the result before using it.
bool ParseStateValue(RenderState state, const Token& token, std::uint32_t& value)
{
    if (token.Kind == Token::kNumber)
    {
        // A number stands for one of the state's named values (or, for ALPHAREF, a byte):
        // "2.5", "-1" or 77 for a comparison would reach the device as nonsense.
        std::uint32_t number = 0;
        if (!ParseStateNumber(token.Text, number))
        {
            return false;
        }
        // Both ends are inclusive. States that set only high take 0 as their lowest value, so
        // ZEnable accepts 0 and 1, and AlphaRef accepts 255 but not 256.
        std::uint32_t low = 0, high = 0;
        switch (state)
        {
        case RenderState::ZEnable:
        case RenderState::ZWriteEnable:
        case RenderState::AlphaBlendEnable:
        case RenderState::AlphaTestEnable:
            high = 1;
            break;
        // Only the two ends are compared, which relies on the constants between them being
        // consecutive. The blend and cull ranges work the same way.
        case RenderState::ZFunc:
        case RenderState::AlphaFunc:
            low = kCmpNever;
            high = kCmpAlways;
            break;
        case RenderState::SrcBlend:
        case RenderState::DestBlend:
            low = kBlendZero;
            high = kBlendInvDestColor;
            break;
        case RenderState::CullMode:
            low = kCullNone;
            high = kCullCCW;
            break;
        case RenderState::AlphaRef:
            high = 255;
            break;
        // ParseState yields only the states listed above. One added to its table must also get a
        // range here, or its numeric values will be refused.
        default:
            return false;
        }
        if (number < low || number > high)
        {
            return false;
        }
        value = number;
        return true;
    }
    // Any token that is not a number comes here, symbols and the end of the text included. In
    // "ZFunc = ;" the value is ";", which is in no table and so fails.
    const std::string word = Upper(token.Text);
    static const std::pair<const char*, std::uint32_t> kBool[] = {{"TRUE", 1}, {"FALSE", 0}};
    static const std::pair<const char*, std::uint32_t> kCompare[] = {
        {"NEVER", kCmpNever},
        {"LESS", kCmpLess},
        {"EQUAL", kCmpEqual},
        {"LESSEQUAL", kCmpLessEqual},
        {"GREATER", kCmpGreater},
        {"NOTEQUAL", kCmpNotEqual},
        {"GREATEREQUAL", kCmpGreaterEqual},
        {"ALWAYS", kCmpAlways}};
    static const std::pair<const char*, std::uint32_t> kBlend[] = {
        {"ZERO", kBlendZero},           {"ONE", kBlendOne},
        {"SRCCOLOR", kBlendSrcColor},   {"INVSRCCOLOR", kBlendInvSrcColor},
        {"SRCALPHA", kBlendSrcAlpha},   {"INVSRCALPHA", kBlendInvSrcAlpha},
        {"DESTALPHA", kBlendDestAlpha}, {"INVDESTALPHA", kBlendInvDestAlpha},
        {"DESTCOLOR", kBlendDestColor}, {"INVDESTCOLOR", kBlendInvDestColor}};
    static const std::pair<const char*, std::uint32_t> kCull[] = {
        {"NONE", kCullNone}, {"CW", kCullCW}, {"CCW", kCullCCW}};
    // Generic because the tables differ in length and so in type.
    const auto look = [&word, &value](const auto& table)
    {
        for (const auto& [text, v] : table)
        {
            if (word == text)
            {
                value = v;
                return true;
            }
        }
        return false;
    };
    // Each state searches only its own table, so a valid word of the wrong kind, such as "ZFunc =
    // ONE", is an error.
    switch (state)
    {
    case RenderState::ZEnable:
    case RenderState::ZWriteEnable:
    case RenderState::AlphaBlendEnable:
    case RenderState::AlphaTestEnable:
        return look(kBool);
    case RenderState::ZFunc:
    case RenderState::AlphaFunc:
        return look(kCompare);
    case RenderState::SrcBlend:
    case RenderState::DestBlend:
        return look(kBlend);
    case RenderState::CullMode:
        return look(kCull);
    // AlphaRef ends here: it has no named values and takes a number only.
    default:
        return false;
    }
}
} // namespace

// Each pass of the main loop handles one top-level statement, chosen by its first word. On failure
// the effect keeps whatever was read up to then, so the result must be tested before going on to
// Build.
bool CEffect::Parse(const std::string& text, std::string& errors)
{
    Source_ = std::make_unique<Source>();
    CTokenizer tokens(text);
    Token token = tokens.Next();
    // Returns false so that callers can report and leave in a single return statement. The token
    // passed in decides which line the message names.
    const auto fail = [&](const Token& at, const std::string& message)
    {
        errors += Name_ + "(" + std::to_string(at.Line) + "): " + message + "\n";
        return false;
    };
    // Reads one token and reports the error itself, so callers only need to return false. The
    // symbol has to be a single character, since the tokenizer makes no longer ones.
    const auto expect = [&](const char* symbol)
    {
        Token t = tokens.Next();
        if (t.Kind != Token::kSymbol || t.Text != symbol)
        {
            return fail(t, std::string("expected '") + symbol + "'");
        }
        return true;
    };
    const auto expectWord = [&](std::string& out)
    {
        Token t = tokens.Next();
        if (t.Kind != Token::kWord)
        {
            return fail(t, "expected a name");
        }
        out = t.Text;
        return true;
    };

    while (token.Kind != Token::kEnd)
    {
        if (token.Kind != Token::kWord)
        {
            return fail(token, "unexpected '" + token.Text + "'");
        }
        // A copy, because token is overwritten as the statement is read, while later errors should
        // still name the line where it began.
        const Token keyword = token;
        if (keyword.Text == "parameter")
        {
            Parameter parameter;
            std::string typeName;
            if (!expectWord(typeName) || !ParseType(typeName, parameter.Type, parameter.Elements))
            {
                return fail(keyword, "unknown parameter type '" + typeName + "'");
            }
            if (!expectWord(parameter.Name))
            {
                return false;
            }
            // A second declaration would take over the name in ParameterIndex_ and also put the
            // same uniform twice into the GLSL header.
            if (ParameterIndex_.count(parameter.Name))
            {
                return fail(keyword, "parameter '" + parameter.Name + "' declared twice");
            }
            token = tokens.Next();
            if (token.Kind == Token::kSymbol && token.Text == "[")
            {
                Token count = tokens.Next();
                // Anything but a number becomes 0, so a missing size is caught by the same range
                // test as a zero or negative one. Texture arrays are refused here too.
                parameter.Count = count.Kind == Token::kNumber ? std::atoi(count.Text.c_str()) : 0;
                if (parameter.Count <= 0 || parameter.Count > 1024 || parameter.IsTexture())
                {
                    return fail(count, "bad array size for '" + parameter.Name + "'");
                }
                if (!expect("]"))
                {
                    return false;
                }
                token = tokens.Next();
            }
            // The total number of values: float4x4 with an array size of 3 needs 16 * 3 = 48. Only
            // the vector that matches the type is filled, Ints or Floats, and it starts as zeros.
            const std::size_t size = std::size_t(parameter.Elements) * std::size_t(parameter.Count);
            if (parameter.Type == ParamType::Int)
            {
                parameter.Ints.assign(size, 0);
            }
            else
            {
                parameter.Floats.assign(size, 0.0f);
            }
            if (token.Kind == Token::kSymbol && token.Text == "=")
            {
                std::size_t i = 0;
                // Values are separated by white space alone, and the first token that is not a
                // number ends the list and is checked as the ";" below. For a float4, "= 1 0.5"
                // gives 1, 0.5, 0, 0, while a fifth value is an error. A texture has size 0, so
                // even one value is too many.
                for (token = tokens.Next(); token.Kind == Token::kNumber;
                     token = tokens.Next(), ++i)
                {
                    if (i >= size)
                    {
                        return fail(token, "too many values for '" + parameter.Name + "'");
                    }
                    if (parameter.Type == ParamType::Int)
                    {
                        parameter.Ints[i] = std::atoi(token.Text.c_str());
                    }
                    else
                    {
                        parameter.Floats[i] = std::strtof(token.Text.c_str(), nullptr);
                    }
                }
            }
            if (token.Kind != Token::kSymbol || token.Text != ";")
            {
                return fail(token, "expected ';' after parameter '" + parameter.Name + "'");
            }
            // The index is taken before push_back, when the size still equals the position the new
            // parameter will get.
            ParameterIndex_[parameter.Name] = int(Parameters_.size());
            Parameters_.push_back(std::move(parameter));
        }
        else if (keyword.Text == "common")
        {
            Token block = tokens.Next();
            if (block.Kind != Token::kBlock)
            {
                // An unterminated block carries its own message in Text and is not of kind kBlock,
                // so that message is preferred. A wrong token with text of its own is reported by
                // that text alone.
                return fail(block,
                            block.Text.empty() ? "expected a <<< GLSL >>> block" : block.Text);
            }
            // Common blocks are kept in file order, so a helper may call one defined in an earlier
            // block.
            Source_->Common.push_back({block.Text, block.Line});
        }
        else if (keyword.Text == "vertex" || keyword.Text == "fragment")
        {
            std::string name;
            if (!expectWord(name))
            {
                return false;
            }
            Token block = tokens.Next();
            if (block.Kind != Token::kBlock)
            {
                return fail(block,
                            block.Text.empty() ? "expected a <<< GLSL >>> block" : block.Text);
            }
            // Vertex and fragment programs live in separate maps, so one name may serve for both
            // kinds; only a repeat within a kind is an error, which emplace shows by inserting
            // nothing.
            auto& programs = keyword.Text == "vertex" ? Source_->Vertex : Source_->Fragment;
            if (!programs.emplace(name, Source::Block{block.Text, block.Line}).second)
            {
                return fail(keyword, keyword.Text + " program '" + name + "' declared twice");
            }
        }
        else if (keyword.Text == "technique")
        {
            Technique technique;
            if (!expectWord(technique.Name) || !expect("{"))
            {
                return false;
            }
            for (token = tokens.Next(); !(token.Kind == Token::kSymbol && token.Text == "}");
                 token = tokens.Next())
            {
                // This also catches the end of the text: a technique without its closing brace
                // fails here instead of looping on kEnd. The two inner loops guard themselves in
                // the same way.
                if (token.Kind != Token::kWord || token.Text != "pass")
                {
                    return fail(token, "expected 'pass' or '}' in technique " + technique.Name);
                }
                Pass pass;
                if (!expectWord(pass.Name) || !expect("{"))
                {
                    return false;
                }
                for (token = tokens.Next(); !(token.Kind == Token::kSymbol && token.Text == "}");
                     token = tokens.Next())
                {
                    if (token.Kind != Token::kWord)
                    {
                        return fail(token, "expected a pass statement");
                    }
                    const Token statement = token;
                    if (statement.Text == "sampler")
                    {
                        std::string name;
                        if (!expectWord(name) || !expect("{"))
                        {
                            return false;
                        }
                        // Starts from the default state, so a key left out keeps its default.
                        SamplerState sampler;
                        for (token = tokens.Next();
                             !(token.Kind == Token::kSymbol && token.Text == "}");
                             token = tokens.Next())
                        {
                            const std::string key = Upper(token.Text);
                            std::string value;
                            // The tests run in order and stop at the first failure. expect and
                            // expectWord add their own message first, so one mistake such as a
                            // missing ";" can give two lines in errors.
                            if (token.Kind != Token::kWord || !expect("=") || !expectWord(value) ||
                                !expect(";"))
                            {
                                return fail(token, "bad sampler statement");
                            }
                            value = Upper(value);
                            // Works on value, which is already upper-cased. NONE is allowed only
                            // for the mip filter, so "Filter = NONE" is an error.
                            const auto filter = [&](SamplerState::Filter& f, bool allowNone)
                            {
                                if (value == "POINT")
                                    f = SamplerState::kPoint;
                                else if (value == "LINEAR")
                                    f = SamplerState::kLinear;
                                else if (allowNone && value == "NONE")
                                    f = SamplerState::kNone;
                                else
                                    return false;
                                return true;
                            };
                            const auto address = [&](SamplerState::Address& a)
                            {
                                if (value == "WRAP")
                                    a = SamplerState::kWrap;
                                else if (value == "CLAMP")
                                    a = SamplerState::kClamp;
                                else if (value == "MIRROR")
                                    a = SamplerState::kMirror;
                                else
                                    return false;
                                return true;
                            };
                            // Stays false for an unknown key as well, so a wrong key and a wrong
                            // value end in the same message, which shows both.
                            bool ok = false;
                            if (key == "FILTER")
                                ok = filter(sampler.filter, false);
                            else if (key == "MIPFILTER")
                                ok = filter(sampler.mipFilter, true);
                            else if (key == "ADDRESSU")
                                ok = address(sampler.addressU);
                            else if (key == "ADDRESSV")
                                ok = address(sampler.addressV);
                            if (!ok)
                            {
                                return fail(token, "bad sampler value '" + value + "' for " + key);
                            }
                        }
                        // A second sampler statement for the same texture replaces the first one
                        // completely; the keys of the two are not merged.
                        pass.Samplers[name] = sampler;
                        // A sampler statement ends with its "}", so it must skip the check for ";"
                        // at the end of the loop.
                        continue;
                    }
                    if (!expect("="))
                    {
                        return false;
                    }
                    Token value = tokens.Next();
                    if (statement.Text == "vertex" || statement.Text == "fragment")
                    {
                        if (value.Kind != Token::kWord)
                        {
                            return fail(value, "expected a program name");
                        }
                        (statement.Text == "vertex" ? pass.Vertex : pass.Fragment) = value.Text;
                    }
                    else
                    {
                        // Any word other than sampler, vertex or fragment is taken as a render
                        // state, so a mistyped keyword is reported as an unknown state.
                        RenderState state{};
                        std::uint32_t number = 0;
                        if (!ParseState(statement.Text, state))
                        {
                            return fail(statement, "unknown render state '" + statement.Text + "'");
                        }
                        if (!ParseStateValue(state, value, number))
                        {
                            return fail(value,
                                        "bad value '" + value.Text + "' for " + statement.Text);
                        }
                        // Kept as a list in file order; a state named twice in a pass is stored
                        // twice.
                        pass.States.emplace_back(state, number);
                    }
                    if (!expect(";"))
                    {
                        return false;
                    }
                }
                // Names are only checked for being present. Whether such programs exist is left to
                // Build, since their blocks may follow the technique.
                if (pass.Vertex.empty() || pass.Fragment.empty())
                {
                    return fail(token,
                                "pass " + pass.Name + " needs a vertex and a fragment program");
                }
                technique.Passes.push_back(std::move(pass));
            }
            if (technique.Passes.empty())
            {
                return fail(keyword, "technique " + technique.Name + " has no pass");
            }
            Techniques_.push_back(std::move(technique));
        }
        else
        {
            return fail(keyword, "unknown statement '" + keyword.Text + "'");
        }
        // Each branch above must leave the tokenizer just past the last token of its statement:
        // ";" for a parameter, the block for GLSL, "}" for a technique. A branch that read further
        // would lose the start of the next statement.
        token = tokens.Next();
    }
    // The loop also ends on a kEnd made from an unterminated block, which is told from the real
    // end by its text.
    if (!token.Text.empty())
    {
        return fail(token, token.Text);
    }
    // An empty file, or one holding only comments, gets this far and is refused here, so an effect
    // that parses has at least one technique with at least one pass.
    if (Techniques_.empty())
    {
        return fail(token, "no technique");
    }
    return true;
}
} // namespace NPlatform
