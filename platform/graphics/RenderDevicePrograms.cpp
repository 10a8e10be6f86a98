// The device's GLSL programs: the bodies of an effect's passes wrapped in the preludes that
// fix the attribute locations and the epilogue that does the alpha test, compiled and linked;
// binding a program and keeping its alpha-test uniforms up to date.

#include "platform/graphics/RenderDevice.h"

#include "platform/graphics/GLCommon.h"

#include <algorithm>
#include <string>

namespace NPlatform
{
namespace
{
// Prepended to every vertex program: the fixed attribute locations of VertexDeclaration.h.
const char* const kVertexPrelude = "#version 330 core\n"
                                   "layout(location = 0) in vec4 inPosition;\n"
                                   "layout(location = 1) in vec4 inNormal;\n"
                                   "layout(location = 2) in vec4 inTangent;\n"
                                   "layout(location = 3) in vec4 inBinormal;\n"
                                   "layout(location = 4) in vec4 inTexCoord0;\n"
                                   "layout(location = 5) in vec4 inTexCoord1;\n"
                                   "layout(location = 6) in vec4 inBlendWeights;\n"
                                   "layout(location = 7) in vec4 inBlendIndices;\n"
                                   "layout(location = 8) in vec4 inColor;\n";

// The two uniforms stand in for the fixed-function alpha test. FragColor is fixed at location 0
// and read back by the epilogue, so a fragment body must write its colour there and must not
// declare an output of its own.
const char* const kFragmentPrelude = "#version 330 core\n"
                                     "layout(location = 0) out vec4 FragColor;\n"
                                     "uniform int kovAlphaFunc;\n"
                                     "uniform float kovAlphaRef;\n";

// The alpha test, which the core profile no longer has: after the program's own main(), a
// fragment that fails the AlphaFunc and AlphaRef states is discarded.
const char* const kFragmentEpilogue = "\n#undef main\n"
                                      "bool kovAlphaPass(float a)\n"
                                      "{\n"
                                      "    float v = floor(clamp(a, 0.0, 1.0) * 255.0 + 0.5);\n"
                                      "    if (kovAlphaFunc == 1) return false;\n"
                                      "    if (kovAlphaFunc == 2) return v < kovAlphaRef;\n"
                                      "    if (kovAlphaFunc == 3) return v == kovAlphaRef;\n"
                                      "    if (kovAlphaFunc == 4) return v <= kovAlphaRef;\n"
                                      "    if (kovAlphaFunc == 5) return v > kovAlphaRef;\n"
                                      "    if (kovAlphaFunc == 6) return v != kovAlphaRef;\n"
                                      "    if (kovAlphaFunc == 7) return v >= kovAlphaRef;\n"
                                      "    return true;\n"
                                      "}\n"
                                      "void main()\n"
                                      "{\n"
                                      "    kovUserMain();\n"
                                      "    if (!kovAlphaPass(FragColor.a)) discard;\n"
                                      "}\n";

// Compiles one stage. On failure the driver's log is appended to errors under the stage's name,
// the shader object is deleted and shader becomes 0, so a caller can use the name itself as the
// test for what is left to delete. On success the caller owns the shader.
bool CompileStage(GLenum stage, const std::string& source, GLuint& shader, std::string& errors)
{
    shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE)
    {
        GLint length = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        // The reported length counts the terminating zero and may be 0 when there is no log, hence
        // at least one byte. Appending through c_str() stops at that zero, so no padding ends up
        // in errors.
        std::string log(std::size_t(std::max(length, 1)), '\0');
        glGetShaderInfoLog(shader, length, nullptr, log.data());
        errors += (stage == GL_VERTEX_SHADER ? "vertex program: " : "fragment program: ");
        errors += log.c_str();
        errors += "\n";
        glDeleteShader(shader);
        shader = 0;
        return false;
    }
    return true;
}
} // namespace

// Program_ is set even when the bind is skipped, because FlushProgramState uploads through it at
// draw time. The device keeps the pointer, not a copy, so the binding must stay alive until
// another program is set or ReleaseProgram is called. Null unbinds.
void CRenderDevice::UseProgram(SProgramBinding* program)
{
    Program_ = program;
    // Every job of a queue draws with the same program: bind it once. Code that binds
    // programs itself (the benchmark baselines) ends with RestoreGLState, which unbinds.
    const unsigned name = program ? program->program : 0;
    if (name != 0 && name == BoundProgram_)
    {
        return;
    }
    glUseProgram(name);
    BoundProgram_ = name;
}

void CRenderDevice::ReleaseProgram(SProgramBinding& program)
{
    // Unbinding comes before deletion. It clears BoundProgram_, which matters because GL may hand
    // the freed name to a later program, and UseProgram would then take that one for already
    // bound. It also drops the pointer to a binding that may be about to go away.
    if (Program_ == &program)
    {
        UseProgram(nullptr);
    }
    // Without a current context no GL delete can be issued. The name is still zeroed below, so a
    // second release does nothing.
    if (program.program && HasCurrentGLContext())
    {
        glDeleteProgram(program.program);
    }
    program.program = 0;
}

// Brings the bound program's alpha-test uniforms up to date. Uniform values belong to the program
// and survive unbinding, so each binding remembers the version it last received. If program A has
// version 5 and the device is at 7, A gets one upload however many changes lay between, and
// further draws skip it until the next change. glUniform writes to the current program, so
// Program_ must be the one in use.
void CRenderDevice::FlushProgramState()
{
    if (!Program_ || Program_->alphaVersion == AlphaVersion_)
    {
        return;
    }
    const bool test = States_[std::size_t(RenderState::AlphaTestEnable)] != 0;
    // A disabled test is sent as kCmpAlways, which lets the shader do without a separate on/off
    // uniform; the AlphaFunc state itself keeps its value for when the test is enabled again.
    const std::uint32_t func = test ? States_[std::size_t(RenderState::AlphaFunc)] : kCmpAlways;
    glUniform1i(Program_->alphaFuncLocation, GLint(func));
    // The reference goes up unscaled, since the shader rounds alpha to 0..255 before comparing. An
    // alpha of 0.5 becomes floor(127.5 + 0.5) = 128, so it passes "greater or equal" with a
    // reference of 128 and fails "greater".
    glUniform1f(Program_->alphaRefLocation, float(States_[std::size_t(RenderState::AlphaRef)]));
    Program_->alphaVersion = AlphaVersion_;
}

// Builds both sources, compiles and links them, and fills out only on success; on failure out is
// untouched and errors has the logs appended. The caller then owns the program and gives it back
// through ReleaseProgram. A program already named in out is not deleted here. ClipControl_ must be
// settled before the call, because its value is baked into the vertex source.
bool CRenderDevice::BuildProgram(const std::string& vertexBody, int vertexLine,
                                 const std::string& fragmentBody, int fragmentLine,
                                 const std::string& sharedHeader, SProgramBinding& out,
                                 std::string& errors)
{
    std::string vertex = kVertexPrelude;
    vertex += sharedHeader;
    // The body's main is renamed so that a main of the device's own can run it and then add code.
    // The #line makes compile errors report positions in the source the body came from. The shared
    // header stands before both and is not renamed.
    vertex += "\n#define main kovUserMain\n#line " + std::to_string(vertexLine) + "\n";
    vertex += vertexBody;
    vertex += "\n#undef main\nvoid main()\n{\n    kovUserMain();\n";
    if (!ClipControl_)
    {
        // Without ARB_clip_control: row 0 at the top by flipping y, z from [0, 1] to GL's
        // [-1, 1].
        vertex += "    gl_Position.y = -gl_Position.y;\n"
                  "    gl_Position.z = 2.0 * gl_Position.z - gl_Position.w;\n";
    }
    vertex += "}\n";

    std::string fragment = kFragmentPrelude;
    fragment += sharedHeader;
    fragment += "\n#define main kovUserMain\n#line " + std::to_string(fragmentLine) + "\n";
    fragment += fragmentBody;
    fragment += kFragmentEpilogue;

    GLuint vs = 0, fs = 0;
    const bool vsOk = CompileStage(GL_VERTEX_SHADER, vertex, vs, errors);
    // The fragment stage is compiled even if the vertex stage failed, so that one attempt reports
    // the errors of both.
    const bool fsOk = CompileStage(GL_FRAGMENT_SHADER, fragment, fs, errors);
    if (!vsOk || !fsOk)
    {
        if (vs)
        {
            glDeleteShader(vs);
        }
        if (fs)
        {
            glDeleteShader(fs);
        }
        return false;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // The program keeps attached shaders alive, so these calls only mark them; they go when the
    // program is deleted, which also covers the failed link below.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked != GL_TRUE)
    {
        GLint length = 0;
        glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
        std::string log(std::size_t(std::max(length, 1)), '\0');
        glGetProgramInfoLog(program, length, nullptr, log.data());
        errors += "link: ";
        errors += log.c_str();
        errors += "\n";
        glDeleteProgram(program);
        return false;
    }
    out.program = program;
    out.alphaFuncLocation = glGetUniformLocation(program, "kovAlphaFunc");
    out.alphaRefLocation = glGetUniformLocation(program, "kovAlphaRef");
    // AlphaVersion_ starts at 1 and only grows, so 0 never matches and the first draw uploads the
    // uniforms.
    out.alphaVersion = 0;
    return true;
}
} // namespace NPlatform
