// The effect's program build: one GL program per distinct pair of GLSL blocks, with the
// parameters declared as uniforms, each parameter's location and texture unit in every
// program, and each pass's sampler objects.

#include "platform/graphics/EffectRecords.h"

#include "platform/graphics/GLCommon.h"

#include <algorithm>
#include <string>

namespace NPlatform
{
namespace
{
// Turns a parsed effect into linked GL programs by walking the passes of each technique in turn.
// One header text is put together first and handed to every program build, so all programs see the
// same uniforms and helper functions. A pass then gets its samplers and either reuses a program
// built for an earlier pass or builds a new one. Parse must have run before, since Source_,
// Parameters_ and ParameterIndex_ come from it. The first failure appends its reason to errors and
// ends the build.
constexpr int kMaxTextureUnits = kScratchTextureUnit; // units 0..14 for effects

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
    // Reached only by a value outside the enum; the switch covers every declared type.
    return "float";
}
} // namespace

bool CEffect::Build(std::string& errors)
{
    std::string header;
    // Uniforms go in before the common blocks, because GLSL needs a declaration ahead of its use
    // and the helper functions may read parameters. A float4 named Lights with Count 4 gives
    // "uniform vec4 Lights[4];".
    for (const Parameter& parameter : Parameters_)
    {
        header += std::string("uniform ") + GlslType(parameter.Type) + " " + parameter.Name;
        if (parameter.Count > 1)
        {
            // Appended piece by piece: GCC 12 at -O2 and above reports a false overlap
            // (-Wrestrict) for a literal + a temporary string here.
            header += '[';
            header += std::to_string(parameter.Count);
            header += ']';
        }
        header += ";\n";
    }
    for (const Source::Block& block : Source_->Common)
    {
        header += "#line ";
        header += std::to_string(block.Line);
        header += '\n';
        header += block.Text;
        header += '\n';
    }

    for (Technique& technique : Techniques_)
    {
        for (Pass& pass : technique.Passes)
        {
            // A sampler statement is checked here, not in the parser, because the parameter may be
            // declared further down the file. Without the check a misspelt name would quietly
            // leave its texture on default sampling.
            for (const auto& [name, sampler] : pass.Samplers)
            {
                auto found = ParameterIndex_.find(name);
                if (found == ParameterIndex_.end() ||
                    !Parameters_[std::size_t(found->second)].IsTexture())
                {
                    errors += Name_ + ": pass " + pass.Name + ": sampler for '" + name +
                              "', which is not a texture parameter\n";
                    return false;
                }
            }
            // One entry per parameter, so a parameter's index also finds its sampler; entries of
            // parameters that are not textures stay 0.
            pass.SamplerByParameter.assign(Parameters_.size(), 0u);
            for (std::size_t i = 0; i < Parameters_.size(); ++i)
            {
                if (!Parameters_[i].IsTexture())
                {
                    continue;
                }
                auto found = pass.Samplers.find(Parameters_[i].Name);
                pass.SamplerByParameter[i] = Device_.SamplerFor(
                    found != pass.Samplers.end() ? found->second : SamplerState{});
            }
            // Programs are shared across techniques. The samplers belong to the pass, so they are
            // set above, before a shared program skips the rest of the loop.
            for (std::size_t i = 0; i < Programs_.size(); ++i)
            {
                if (Programs_[i].Vertex == pass.Vertex && Programs_[i].Fragment == pass.Fragment)
                {
                    pass.Program = int(i);
                }
            }
            if (pass.Program >= 0)
            {
                continue;
            }
            auto vs = Source_->Vertex.find(pass.Vertex);
            auto fs = Source_->Fragment.find(pass.Fragment);
            if (vs == Source_->Vertex.end() || fs == Source_->Fragment.end())
            {
                errors += Name_ + ": pass " + pass.Name + ": no " +
                          (vs == Source_->Vertex.end() ? "vertex program " + pass.Vertex
                                                       : "fragment program " + pass.Fragment) +
                          "\n";
                return false;
            }
            Program program;
            program.Vertex = pass.Vertex;
            program.Fragment = pass.Fragment;
            std::string log;
            if (!Device_.BuildProgram(vs->second.Text, vs->second.Line, fs->second.Text,
                                      fs->second.Line, header, program.Binding, log))
            {
                errors +=
                    Name_ + ": technique " + technique.Name + ", pass " + pass.Name + ":\n" + log;
                return false;
            }
            // glUniform1i writes to the program in use, so this one is bound before its texture
            // units are assigned.
            Device_.UseProgram(&program.Binding);
            int unit = 0;
            for (const Parameter& parameter : Parameters_)
            {
                const GLint location =
                    glGetUniformLocation(program.Binding.program, parameter.Name.c_str());
                // Locations, Units and Uploaded each get one entry per parameter, even an unused
                // one, to keep their indices equal to those of Parameters_. The location is -1
                // when the linked program does not use the uniform.
                program.Locations.push_back(location);
                int textureUnit = -1;
                // Only textures the program really uses take a unit, so unused declarations do not
                // count towards the limit.
                if (parameter.IsTexture() && location >= 0)
                {
                    if (unit >= kMaxTextureUnits)
                    {
                        errors += Name_ + ": pass " + pass.Name + " samples too many textures\n";
                        Device_.ReleaseProgram(program.Binding);
                        return false;
                    }
                    textureUnit = unit++;
                    glUniform1i(location, textureUnit);
                }
                program.Units.push_back(textureUnit);
                program.Uploaded.push_back(0);
            }
            // The device was given the address of a local binding, so it is unbound before program
            // is moved into Programs_.
            Device_.UseProgram(nullptr);
            pass.Program = int(Programs_.size());
            Programs_.push_back(std::move(program));
        }
    }
    Source_.reset();
    return true;
}
} // namespace NPlatform
