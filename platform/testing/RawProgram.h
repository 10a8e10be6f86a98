#pragma once
// The benchmark baselines' GLSL program: compiled and linked the plainest way, without the
// effect runtime (a baseline must not share the code it is compared with).

#include "platform/graphics/GLCommon.h"

namespace NPlatform
{
inline GLuint LinkRawProgram(const char* vertexSource, const char* fragmentSource)
{
    const auto compile = [](GLenum stage, const char* source)
    {
        const GLuint shader = glCreateShader(stage);
        glShaderSource(shader, 1, &source, nullptr);
        glCompileShader(shader);
        return shader;
    };
    const GLuint vs = compile(GL_VERTEX_SHADER, vertexSource);
    const GLuint fs = compile(GL_FRAGMENT_SHADER, fragmentSource);
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    glDeleteShader(vs);
    glDeleteShader(fs);
    return program;
}
} // namespace NPlatform
