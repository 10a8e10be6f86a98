// The effect runtime: parses our ".fx" format (Effect.h), builds one GL program per pass
// and uploads parameters that changed since the program last saw them.

#include "platform/graphics/Effect.h"

#include "platform/Paths.h"
#include "platform/graphics/GLCommon.h"
#include "platform/graphics/RenderDevice.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace NPlatform
{
struct CEffect::Parameter
{
    std::string name;
    ParamType type = ParamType::Float;
    int count = 1;    // array elements
    int elements = 1; // floats (or ints) per element
    std::vector<float> floats;
    std::vector<int> ints;
    TexturePtr texture;
    std::uint64_t version = 1;
    bool IsTexture() const
    {
        return type == ParamType::Texture2D || type == ParamType::TextureCube;
    }
};

struct CEffect::Program
{
    std::string vertex, fragment;
    SProgramBinding binding;
    std::vector<int> locations; // per parameter, -1 when the program does not use it
    std::vector<int> units;     // texture parameters: the unit, else -1
    std::vector<std::uint64_t> uploaded;
};

struct CEffect::Pass
{
    std::string name;
    std::string vertex, fragment;
    int program = -1;
    std::vector<std::pair<RenderState, std::uint32_t>> states;
    std::map<std::string, SamplerState> samplers;
    // The device's sampler object per texture parameter index (the default state's where
    // the pass names none), resolved when the effect is built so that a draw binds it as is.
    std::vector<unsigned> samplerByParameter;
};

struct CEffect::Technique
{
    std::string name;
    std::vector<Pass> passes;
};

struct CEffect::Recorded
{
    int index = 0;
    std::vector<float> floats;
    std::vector<int> ints;
    TexturePtr texture;
};

struct CEffect::Source
{
    struct Block
    {
        std::string text;
        int line = 1;
    };
    std::vector<Block> common;
    std::map<std::string, Block> vertex, fragment;
};

namespace
{
constexpr int kMaxTextureUnits = kScratchTextureUnit; // units 0..14 for effects

struct Token
{
    enum Kind
    {
        kEnd,
        kWord,
        kNumber,
        kSymbol,
        kBlock
    } kind = kEnd;
    std::string text;
    int line = 1;
};

class CTokenizer
{
public:
    explicit CTokenizer(const std::string& text) : m_Text(text) {}

    Token Next()
    {
        SkipSpace();
        Token token;
        token.line = m_Line;
        if (m_Pos >= m_Text.size())
        {
            return token;
        }
        const char c = m_Text[m_Pos];
        if (m_Text.compare(m_Pos, 3, "<<<") == 0)
        {
            m_Pos += 3;
            const std::size_t end = m_Text.find(">>>", m_Pos);
            token.kind = Token::kBlock;
            token.text =
                m_Text.substr(m_Pos, end == std::string::npos ? std::string::npos : end - m_Pos);
            for (char t : token.text)
            {
                m_Line += t == '\n';
            }
            m_Pos = end == std::string::npos ? m_Text.size() : end + 3;
            if (end == std::string::npos)
            {
                token.kind = Token::kEnd;
                token.text = "unterminated <<< block";
            }
            return token;
        }
        if (std::isalpha(static_cast<unsigned char>(c)) || c == '_')
        {
            const std::size_t start = m_Pos;
            while (
                m_Pos < m_Text.size() &&
                (std::isalnum(static_cast<unsigned char>(m_Text[m_Pos])) || m_Text[m_Pos] == '_'))
            {
                ++m_Pos;
            }
            token.kind = Token::kWord;
            token.text = m_Text.substr(start, m_Pos - start);
            return token;
        }
        if (std::isdigit(static_cast<unsigned char>(c)) || c == '-' || c == '+' || c == '.')
        {
            const char* begin = m_Text.c_str() + m_Pos;
            char* end = nullptr;
            std::strtod(begin, &end);
            if (end != begin)
            {
                token.kind = Token::kNumber;
                token.text.assign(begin, std::size_t(end - begin));
                m_Pos += std::size_t(end - begin);
                return token;
            }
        }
        token.kind = Token::kSymbol;
        token.text = std::string(1, c);
        ++m_Pos;
        return token;
    }

private:
    void SkipSpace()
    {
        while (m_Pos < m_Text.size())
        {
            const char c = m_Text[m_Pos];
            if (c == '\n')
            {
                ++m_Line;
                ++m_Pos;
            }
            else if (std::isspace(static_cast<unsigned char>(c)))
            {
                ++m_Pos;
            }
            else if (m_Text.compare(m_Pos, 2, "//") == 0)
            {
                while (m_Pos < m_Text.size() && m_Text[m_Pos] != '\n')
                {
                    ++m_Pos;
                }
            }
            else
            {
                break;
            }
        }
    }

    const std::string& m_Text;
    std::size_t m_Pos = 0;
    int m_Line = 1;
};

std::string Upper(std::string s)
{
    for (char& c : s)
    {
        c = char(std::toupper(static_cast<unsigned char>(c)));
    }
    return s;
}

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

const char* GlslType(CEffect::ParamType type)
{
    using T = CEffect::ParamType;
    switch (type)
    {
    case T::Float:
        return "float";
    case T::Float2:
        return "vec2";
    case T::Float3:
        return "vec3";
    case T::Float4:
        return "vec4";
    case T::Int:
        return "int";
    case T::Float4x4:
        return "mat4";
    case T::Texture2D:
        return "sampler2D";
    case T::TextureCube:
        return "samplerCube";
    }
    return "float";
}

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

bool ParseStateValue(RenderState state, const Token& token, std::uint32_t& value)
{
    if (token.kind == Token::kNumber)
    {
        value = std::uint32_t(std::strtoul(token.text.c_str(), nullptr, 10));
        return true;
    }
    const std::string word = Upper(token.text);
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
    default:
        return false;
    }
}
} // namespace

CEffect::CEffect(CRenderDevice& device) : m_Device(device) {}

CEffect::~CEffect()
{
    for (Program& program : m_Programs)
    {
        m_Device.ReleaseProgram(program.binding);
    }
}

std::unique_ptr<CEffect> CEffect::CreateFromFile(CRenderDevice& device, const std::string& path,
                                                 std::string& errors)
{
    std::ifstream file(ResolvePath(path), std::ios::binary);
    if (!file)
    {
        errors = path + ": cannot open the file";
        return nullptr;
    }
    std::stringstream text;
    text << file.rdbuf();
    std::string name = path;
    std::replace(name.begin(), name.end(), '\\', '/');
    const std::size_t slash = name.find_last_of('/');
    if (slash != std::string::npos)
    {
        name = name.substr(slash + 1);
    }
    return CreateFromText(device, text.str(), name, errors);
}

std::unique_ptr<CEffect> CEffect::CreateFromText(CRenderDevice& device, const std::string& text,
                                                 const std::string& name, std::string& errors)
{
    errors.clear();
    if (!device.IsCreated())
    {
        errors = name + ": no graphics device";
        return nullptr;
    }
    std::unique_ptr<CEffect> effect(new CEffect(device));
    effect->m_Name = name;
    if (!effect->Parse(text, errors) || !effect->Build(errors))
    {
        return nullptr;
    }
    return effect;
}

bool CEffect::Parse(const std::string& text, std::string& errors)
{
    m_Source = std::make_unique<Source>();
    CTokenizer tokens(text);
    Token token = tokens.Next();
    const auto fail = [&](const Token& at, const std::string& message)
    {
        errors += m_Name + "(" + std::to_string(at.line) + "): " + message + "\n";
        return false;
    };
    const auto expect = [&](const char* symbol)
    {
        Token t = tokens.Next();
        if (t.kind != Token::kSymbol || t.text != symbol)
        {
            return fail(t, std::string("expected '") + symbol + "'");
        }
        return true;
    };
    const auto expectWord = [&](std::string& out)
    {
        Token t = tokens.Next();
        if (t.kind != Token::kWord)
        {
            return fail(t, "expected a name");
        }
        out = t.text;
        return true;
    };

    while (token.kind != Token::kEnd)
    {
        if (token.kind != Token::kWord)
        {
            return fail(token, "unexpected '" + token.text + "'");
        }
        const Token keyword = token;
        if (keyword.text == "parameter")
        {
            Parameter parameter;
            std::string typeName;
            if (!expectWord(typeName) || !ParseType(typeName, parameter.type, parameter.elements))
            {
                return fail(keyword, "unknown parameter type '" + typeName + "'");
            }
            if (!expectWord(parameter.name))
            {
                return false;
            }
            if (m_ParameterIndex.count(parameter.name))
            {
                return fail(keyword, "parameter '" + parameter.name + "' declared twice");
            }
            token = tokens.Next();
            if (token.kind == Token::kSymbol && token.text == "[")
            {
                Token count = tokens.Next();
                parameter.count = count.kind == Token::kNumber ? std::atoi(count.text.c_str()) : 0;
                if (parameter.count <= 0 || parameter.count > 1024 || parameter.IsTexture())
                {
                    return fail(count, "bad array size for '" + parameter.name + "'");
                }
                if (!expect("]"))
                {
                    return false;
                }
                token = tokens.Next();
            }
            const std::size_t size = std::size_t(parameter.elements) * std::size_t(parameter.count);
            if (parameter.type == ParamType::Int)
            {
                parameter.ints.assign(size, 0);
            }
            else
            {
                parameter.floats.assign(size, 0.0f);
            }
            if (token.kind == Token::kSymbol && token.text == "=")
            {
                std::size_t i = 0;
                for (token = tokens.Next(); token.kind == Token::kNumber;
                     token = tokens.Next(), ++i)
                {
                    if (i >= size)
                    {
                        return fail(token, "too many values for '" + parameter.name + "'");
                    }
                    if (parameter.type == ParamType::Int)
                    {
                        parameter.ints[i] = std::atoi(token.text.c_str());
                    }
                    else
                    {
                        parameter.floats[i] = std::strtof(token.text.c_str(), nullptr);
                    }
                }
            }
            if (token.kind != Token::kSymbol || token.text != ";")
            {
                return fail(token, "expected ';' after parameter '" + parameter.name + "'");
            }
            m_ParameterIndex[parameter.name] = int(m_Parameters.size());
            m_Parameters.push_back(std::move(parameter));
        }
        else if (keyword.text == "common")
        {
            Token block = tokens.Next();
            if (block.kind != Token::kBlock)
            {
                return fail(block,
                            block.text.empty() ? "expected a <<< GLSL >>> block" : block.text);
            }
            m_Source->common.push_back({block.text, block.line});
        }
        else if (keyword.text == "vertex" || keyword.text == "fragment")
        {
            std::string name;
            if (!expectWord(name))
            {
                return false;
            }
            Token block = tokens.Next();
            if (block.kind != Token::kBlock)
            {
                return fail(block,
                            block.text.empty() ? "expected a <<< GLSL >>> block" : block.text);
            }
            auto& programs = keyword.text == "vertex" ? m_Source->vertex : m_Source->fragment;
            if (!programs.emplace(name, Source::Block{block.text, block.line}).second)
            {
                return fail(keyword, keyword.text + " program '" + name + "' declared twice");
            }
        }
        else if (keyword.text == "technique")
        {
            Technique technique;
            if (!expectWord(technique.name) || !expect("{"))
            {
                return false;
            }
            for (token = tokens.Next(); !(token.kind == Token::kSymbol && token.text == "}");
                 token = tokens.Next())
            {
                if (token.kind != Token::kWord || token.text != "pass")
                {
                    return fail(token, "expected 'pass' or '}' in technique " + technique.name);
                }
                Pass pass;
                if (!expectWord(pass.name) || !expect("{"))
                {
                    return false;
                }
                for (token = tokens.Next(); !(token.kind == Token::kSymbol && token.text == "}");
                     token = tokens.Next())
                {
                    if (token.kind != Token::kWord)
                    {
                        return fail(token, "expected a pass statement");
                    }
                    const Token statement = token;
                    if (statement.text == "sampler")
                    {
                        std::string name;
                        if (!expectWord(name) || !expect("{"))
                        {
                            return false;
                        }
                        SamplerState sampler;
                        for (token = tokens.Next();
                             !(token.kind == Token::kSymbol && token.text == "}");
                             token = tokens.Next())
                        {
                            const std::string key = Upper(token.text);
                            std::string value;
                            if (token.kind != Token::kWord || !expect("=") || !expectWord(value) ||
                                !expect(";"))
                            {
                                return fail(token, "bad sampler statement");
                            }
                            value = Upper(value);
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
                        pass.samplers[name] = sampler;
                        continue;
                    }
                    if (!expect("="))
                    {
                        return false;
                    }
                    Token value = tokens.Next();
                    if (statement.text == "vertex" || statement.text == "fragment")
                    {
                        if (value.kind != Token::kWord)
                        {
                            return fail(value, "expected a program name");
                        }
                        (statement.text == "vertex" ? pass.vertex : pass.fragment) = value.text;
                    }
                    else
                    {
                        RenderState state{};
                        std::uint32_t number = 0;
                        if (!ParseState(statement.text, state))
                        {
                            return fail(statement, "unknown render state '" + statement.text + "'");
                        }
                        if (!ParseStateValue(state, value, number))
                        {
                            return fail(value,
                                        "bad value '" + value.text + "' for " + statement.text);
                        }
                        pass.states.emplace_back(state, number);
                    }
                    if (!expect(";"))
                    {
                        return false;
                    }
                }
                if (pass.vertex.empty() || pass.fragment.empty())
                {
                    return fail(token,
                                "pass " + pass.name + " needs a vertex and a fragment program");
                }
                technique.passes.push_back(std::move(pass));
            }
            if (technique.passes.empty())
            {
                return fail(keyword, "technique " + technique.name + " has no pass");
            }
            m_Techniques.push_back(std::move(technique));
        }
        else
        {
            return fail(keyword, "unknown statement '" + keyword.text + "'");
        }
        token = tokens.Next();
    }
    if (!token.text.empty())
    {
        return fail(token, token.text);
    }
    if (m_Techniques.empty())
    {
        return fail(token, "no technique");
    }
    return true;
}

bool CEffect::Build(std::string& errors)
{
    std::string header;
    for (const Parameter& parameter : m_Parameters)
    {
        header += std::string("uniform ") + GlslType(parameter.type) + " " + parameter.name;
        if (parameter.count > 1)
        {
            header += "[" + std::to_string(parameter.count) + "]";
        }
        header += ";\n";
    }
    for (const Source::Block& block : m_Source->common)
    {
        header += "#line " + std::to_string(block.line) + "\n" + block.text + "\n";
    }

    for (Technique& technique : m_Techniques)
    {
        for (Pass& pass : technique.passes)
        {
            for (const auto& [name, sampler] : pass.samplers)
            {
                auto found = m_ParameterIndex.find(name);
                if (found == m_ParameterIndex.end() ||
                    !m_Parameters[std::size_t(found->second)].IsTexture())
                {
                    errors += m_Name + ": pass " + pass.name + ": sampler for '" + name +
                              "', which is not a texture parameter\n";
                    return false;
                }
            }
            pass.samplerByParameter.assign(m_Parameters.size(), 0u);
            for (std::size_t i = 0; i < m_Parameters.size(); ++i)
            {
                if (!m_Parameters[i].IsTexture())
                {
                    continue;
                }
                auto found = pass.samplers.find(m_Parameters[i].name);
                pass.samplerByParameter[i] = m_Device.SamplerFor(
                    found != pass.samplers.end() ? found->second : SamplerState{});
            }
            for (std::size_t i = 0; i < m_Programs.size(); ++i)
            {
                if (m_Programs[i].vertex == pass.vertex && m_Programs[i].fragment == pass.fragment)
                {
                    pass.program = int(i);
                }
            }
            if (pass.program >= 0)
            {
                continue;
            }
            auto vs = m_Source->vertex.find(pass.vertex);
            auto fs = m_Source->fragment.find(pass.fragment);
            if (vs == m_Source->vertex.end() || fs == m_Source->fragment.end())
            {
                errors += m_Name + ": pass " + pass.name + ": no " +
                          (vs == m_Source->vertex.end() ? "vertex program " + pass.vertex
                                                        : "fragment program " + pass.fragment) +
                          "\n";
                return false;
            }
            Program program;
            program.vertex = pass.vertex;
            program.fragment = pass.fragment;
            std::string log;
            if (!m_Device.BuildProgram(vs->second.text, vs->second.line, fs->second.text,
                                       fs->second.line, header, program.binding, log))
            {
                errors +=
                    m_Name + ": technique " + technique.name + ", pass " + pass.name + ":\n" + log;
                return false;
            }
            m_Device.UseProgram(&program.binding);
            int unit = 0;
            for (const Parameter& parameter : m_Parameters)
            {
                const GLint location =
                    glGetUniformLocation(program.binding.program, parameter.name.c_str());
                program.locations.push_back(location);
                int textureUnit = -1;
                if (parameter.IsTexture() && location >= 0)
                {
                    if (unit >= kMaxTextureUnits)
                    {
                        errors += m_Name + ": pass " + pass.name + " samples too many textures\n";
                        m_Device.ReleaseProgram(program.binding);
                        return false;
                    }
                    textureUnit = unit++;
                    glUniform1i(location, textureUnit);
                }
                program.units.push_back(textureUnit);
                program.uploaded.push_back(0);
            }
            m_Device.UseProgram(nullptr);
            pass.program = int(m_Programs.size());
            m_Programs.push_back(std::move(program));
        }
    }
    m_Source.reset();
    return true;
}

int CEffect::GetTechniqueByName(const std::string& name) const
{
    for (std::size_t i = 0; i < m_Techniques.size(); ++i)
    {
        if (m_Techniques[i].name == name)
        {
            return int(i);
        }
    }
    return -1;
}

int CEffect::GetTechnique(int index) const
{
    return index >= 0 && index < int(m_Techniques.size()) ? index : -1;
}

const std::string& CEffect::GetTechniqueName(int technique) const
{
    static const std::string kNone;
    return GetTechnique(technique) >= 0 ? m_Techniques[std::size_t(technique)].name : kNone;
}

Result CEffect::SetTechnique(int technique)
{
    if (GetTechnique(technique) < 0 || m_InBegin)
    {
        return kErrInvalidCall;
    }
    m_CurrentTechnique = technique;
    return kOk;
}

bool CEffect::HasParameter(const std::string& name) const
{
    return m_ParameterIndex.count(name) != 0;
}

ParameterHandle CEffect::GetParameterByName(const std::string& name) const
{
    const auto found = m_ParameterIndex.find(name);
    return found == m_ParameterIndex.end() ? kNoParameter : found->second;
}

CEffect::Parameter* CEffect::At(ParameterHandle handle)
{
    if (handle < 0 || std::size_t(handle) >= m_Parameters.size())
    {
        return nullptr;
    }
    return &m_Parameters[std::size_t(handle)];
}

void CEffect::Touch(int index)
{
    static std::uint64_t s_Version = 1;
    m_Parameters[std::size_t(index)].version = ++s_Version;
}

void CEffect::Record(int index)
{
    if (!m_Recording)
    {
        return;
    }
    const Parameter& parameter = m_Parameters[std::size_t(index)];
    Recorded recorded;
    recorded.index = index;
    recorded.floats = parameter.floats;
    recorded.ints = parameter.ints;
    recorded.texture = parameter.texture;
    // A later statement for the same parameter replaces the earlier one.
    std::erase_if(m_RecordingBlock, [index](const Recorded& r) { return r.index == index; });
    m_RecordingBlock.push_back(std::move(recorded));
}

Result CEffect::SetFloat(const std::string& name, float value)
{
    return SetFloatArray(name, &value, 1);
}

Result CEffect::SetFloat(ParameterHandle handle, float value)
{
    return SetFloatArray(handle, &value, 1);
}

Result CEffect::SetInt(const std::string& name, int value)
{
    return SetInt(GetParameterByName(name), value);
}

Result CEffect::SetInt(ParameterHandle handle, int value)
{
    const int index = handle;
    Parameter* parameter = At(handle);
    if (!parameter)
    {
        return kErrNotFound;
    }
    if (parameter->type == ParamType::Int)
    {
        parameter->ints[0] = value;
    }
    else if (!parameter->IsTexture() && parameter->type != ParamType::Float4x4)
    {
        parameter->floats[0] = float(value);
    }
    else
    {
        return kErrInvalidCall;
    }
    Touch(index);
    Record(index);
    return kOk;
}

Result CEffect::SetFloatArray(const std::string& name, const float* values, int count)
{
    return SetFloatArray(GetParameterByName(name), values, count);
}

Result CEffect::SetFloatArray(ParameterHandle handle, const float* values, int count)
{
    const int index = handle;
    Parameter* parameter = At(handle);
    if (!parameter)
    {
        return kErrNotFound;
    }
    if (parameter->IsTexture() || !values || count < 0)
    {
        return kErrInvalidCall;
    }
    if (parameter->type == ParamType::Int)
    {
        const std::size_t n = std::min(parameter->ints.size(), std::size_t(count));
        for (std::size_t i = 0; i < n; ++i)
        {
            parameter->ints[i] = int(values[i]);
        }
    }
    else
    {
        const std::size_t n = std::min(parameter->floats.size(), std::size_t(count));
        std::copy(values, values + n, parameter->floats.begin());
    }
    Touch(index);
    Record(index);
    return kOk;
}

Result CEffect::SetVector(const std::string& name, const NMath::Vector4& value)
{
    return SetVector(GetParameterByName(name), value);
}

Result CEffect::SetVector(ParameterHandle handle, const NMath::Vector4& value)
{
    const int index = handle;
    Parameter* parameter = At(handle);
    if (!parameter)
    {
        return kErrNotFound;
    }
    if (parameter->type == ParamType::Float4x4 || parameter->type == ParamType::Int ||
        parameter->IsTexture())
    {
        return kErrInvalidCall;
    }
    const float v[4] = {value.x, value.y, value.z, value.w};
    const std::size_t n = std::min<std::size_t>(std::size_t(parameter->elements), 4);
    std::copy(v, v + n, parameter->floats.begin());
    Touch(index);
    Record(index);
    return kOk;
}

Result CEffect::SetVectorArray(const std::string& name, const NMath::Vector4* values, int count)
{
    return SetVectorArray(GetParameterByName(name), values, count);
}

Result CEffect::SetVectorArray(ParameterHandle handle, const NMath::Vector4* values, int count)
{
    const int index = handle;
    Parameter* parameter = At(handle);
    if (!parameter)
    {
        return kErrNotFound;
    }
    if (parameter->type == ParamType::Float4x4 || parameter->type == ParamType::Int ||
        parameter->IsTexture() || !values || count < 0)
    {
        return kErrInvalidCall;
    }
    const int n = std::min(count, parameter->count);
    const auto elements = std::size_t(std::min(parameter->elements, 4));
    for (int i = 0; i < n; ++i)
    {
        const float v[4] = {values[i].x, values[i].y, values[i].z, values[i].w};
        std::copy(v, v + elements,
                  parameter->floats.begin() +
                      std::ptrdiff_t(std::size_t(i) * std::size_t(parameter->elements)));
    }
    Touch(index);
    Record(index);
    return kOk;
}

Result CEffect::SetMatrix(const std::string& name, const NMath::Matrix& value)
{
    return SetMatrix(GetParameterByName(name), value);
}

Result CEffect::SetMatrix(ParameterHandle handle, const NMath::Matrix& value)
{
    const int index = handle;
    Parameter* parameter = At(handle);
    if (!parameter)
    {
        return kErrNotFound;
    }
    if (parameter->type != ParamType::Float4x4)
    {
        return kErrInvalidCall;
    }
    std::copy(&value.m[0][0], &value.m[0][0] + 16, parameter->floats.begin());
    Touch(index);
    Record(index);
    return kOk;
}

Result CEffect::SetTexture(const std::string& name, TexturePtr texture)
{
    return SetTexture(GetParameterByName(name), std::move(texture));
}

Result CEffect::SetTexture(ParameterHandle handle, TexturePtr texture)
{
    const int index = handle;
    Parameter* parameter = At(handle);
    if (!parameter)
    {
        return kErrNotFound;
    }
    if (!parameter->IsTexture())
    {
        return kErrInvalidCall;
    }
    if (texture &&
        (texture->GetKind() == CTexture::Kind::Cube) != (parameter->type == ParamType::TextureCube))
    {
        return kErrInvalidCall;
    }
    parameter->texture = std::move(texture);
    Touch(index);
    Record(index);
    return kOk;
}

Result CEffect::Begin(unsigned* passCount, unsigned)
{
    if (m_InBegin || m_Techniques.empty())
    {
        return kErrInvalidCall;
    }
    m_InBegin = true;
    const RenderStateBlock states = m_Device.GetRenderStates();
    m_SavedStates.assign(states.begin(), states.end());
    if (passCount)
    {
        *passCount = unsigned(m_Techniques[std::size_t(m_CurrentTechnique)].passes.size());
    }
    return kOk;
}

void CEffect::Upload(Program& program)
{
    for (std::size_t i = 0; i < m_Parameters.size(); ++i)
    {
        const GLint location = program.locations[i];
        Parameter& parameter = m_Parameters[i];
        if (location < 0 || parameter.IsTexture() || program.uploaded[i] == parameter.version)
        {
            continue;
        }
        const GLsizei count = parameter.count;
        const float* f = parameter.floats.data();
        switch (parameter.type)
        {
        case ParamType::Float:
            glUniform1fv(location, count, f);
            break;
        case ParamType::Float2:
            glUniform2fv(location, count, f);
            break;
        case ParamType::Float3:
            glUniform3fv(location, count, f);
            break;
        case ParamType::Float4:
            glUniform4fv(location, count, f);
            break;
        case ParamType::Int:
            glUniform1iv(location, count, parameter.ints.data());
            break;
        case ParamType::Float4x4:
            // Our matrices are row-major and the programs multiply row vectors (v * M):
            // GL reads the array row by row with transpose set.
            glUniformMatrix4fv(location, count, GL_TRUE, f);
            break;
        default:
            break;
        }
        program.uploaded[i] = parameter.version;
    }
}

Result CEffect::BeginPass(unsigned passIndex)
{
    Technique& technique = m_Techniques[std::size_t(m_CurrentTechnique)];
    if (!m_InBegin || m_ActivePass >= 0 || passIndex >= technique.passes.size())
    {
        return kErrInvalidCall;
    }
    Pass& pass = technique.passes[passIndex];
    for (const auto& [state, value] : pass.states)
    {
        m_Device.SetRenderState(state, value);
    }
    m_ActivePass = int(passIndex);
    return CommitChanges();
}

Result CEffect::CommitChanges()
{
    if (m_ActivePass < 0)
    {
        return kErrInvalidCall;
    }
    Pass& pass = m_Techniques[std::size_t(m_CurrentTechnique)].passes[std::size_t(m_ActivePass)];
    Program& program = m_Programs[std::size_t(pass.program)];
    m_Device.UseProgram(&program.binding);
    Upload(program);
    for (std::size_t i = 0; i < m_Parameters.size(); ++i)
    {
        if (program.units[i] < 0)
        {
            continue;
        }
        m_Device.BindTexture(program.units[i], m_Parameters[i].texture.get(),
                             pass.samplerByParameter[i]);
    }
    return kOk;
}

Result CEffect::EndPass()
{
    if (m_ActivePass < 0)
    {
        return kErrInvalidCall;
    }
    m_ActivePass = -1;
    return kOk;
}

Result CEffect::End()
{
    if (!m_InBegin)
    {
        return kErrInvalidCall;
    }
    m_ActivePass = -1;
    m_InBegin = false;
    RenderStateBlock states{};
    std::copy(m_SavedStates.begin(), m_SavedStates.end(), states.begin());
    m_Device.SetRenderStates(states);
    return kOk;
}

Result CEffect::BeginParameterBlock()
{
    if (m_Recording)
    {
        return kErrInvalidCall;
    }
    m_Recording = true;
    m_RecordingBlock.clear();
    return kOk;
}

ParameterBlock CEffect::EndParameterBlock()
{
    if (!m_Recording)
    {
        return 0;
    }
    m_Recording = false;
    const ParameterBlock block = m_NextBlock++;
    m_Blocks[block] = std::move(m_RecordingBlock);
    m_RecordingBlock.clear();
    return block;
}

Result CEffect::ApplyParameterBlock(ParameterBlock block)
{
    auto found = m_Blocks.find(block);
    if (found == m_Blocks.end())
    {
        return kErrInvalidCall;
    }
    for (const Recorded& recorded : found->second)
    {
        Parameter& parameter = m_Parameters[std::size_t(recorded.index)];
        parameter.floats = recorded.floats;
        parameter.ints = recorded.ints;
        parameter.texture = recorded.texture;
        Touch(recorded.index);
    }
    return kOk;
}

Result CEffect::DeleteParameterBlock(ParameterBlock block)
{
    return m_Blocks.erase(block) ? kOk : kErrInvalidCall;
}
} // namespace NPlatform

int NPlatform::CEffect::GetTechniqueCount() const
{
    return int(m_Techniques.size());
}
