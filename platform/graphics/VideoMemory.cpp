/*
 * Tries four sources of the video memory size in turn and returns the first positive answer in
 * bytes, with the name of its source. Each query function checks that its source exists before
 * asking, and returns false to pass the turn on.
 */
#include "platform/graphics/VideoMemory.h"

#include "platform/graphics/GLCommon.h"

#include <epoxy/glx.h>

#include <filesystem>
#include <fstream>

namespace NPlatform
{
namespace
{
constexpr GLenum kNvxTotalKb = 0x9048;     // GL_GPU_MEMORY_INFO_DEDICATED_VIDMEM_NVX
constexpr GLenum kAtiTextureFree = 0x87FC; // GL_TEXTURE_FREE_MEMORY_ATI

bool ByNvx(std::uint64_t& bytes)
{
    if (!epoxy_has_gl_extension("GL_NVX_gpu_memory_info"))
    {
        return false;
    }
    GLint kb = 0;
    glGetIntegerv(kNvxTotalKb, &kb);
    // The extension counts in kilobytes.
    bytes = std::uint64_t(kb) * 1024u;
    return glGetError() == GL_NO_ERROR && kb > 0;
}

bool ByAti(std::uint64_t& bytes)
{
    if (!epoxy_has_gl_extension("GL_ATI_meminfo"))
    {
        return false;
    }
    // The query writes four integers, so the array must hold them all; the first is the pool's
    // total free memory.
    GLint info[4] = {};
    glGetIntegerv(kAtiTextureFree, info);
    bytes = std::uint64_t(info[0]) * 1024u;
    return glGetError() == GL_NO_ERROR && info[0] > 0;
}

bool ByMesaRenderer(std::uint64_t& bytes)
{
    Display* display = glXGetCurrentDisplay();
    // The extension check needs a valid display, so the order of these tests matters.
    if (!display || !epoxy_has_glx(display) || !glXGetCurrentContext() ||
        !epoxy_has_glx_extension(display, DefaultScreen(display), "GLX_MESA_query_renderer"))
    {
        return false;
    }
    unsigned int megabytes = 0;
    if (!glXQueryCurrentRendererIntegerMESA(GLX_RENDERER_VIDEO_MEMORY_MESA, &megabytes))
    {
        return false;
    }
    // Widened before the shift: 8192 MB becomes 8589934592, which 32 bits cannot hold.
    bytes = std::uint64_t(megabytes) << 20;
    return megabytes > 0;
}

bool ByDrm(std::uint64_t& bytes)
{
    std::error_code error;
    // With the error code a missing folder gives an empty loop instead of an exception.
    for (const auto& entry : std::filesystem::directory_iterator("/sys/class/drm", error))
    {
        // Entries without this file fail to open and are skipped.
        std::ifstream file(entry.path() / "device" / "mem_info_vram_total");
        std::uint64_t value = 0;
        if (file >> value && value > 0)
        {
            bytes = value;
            return true;
        }
    }
    return false;
}
} // namespace

VideoMemoryAnswer QueryVideoMemory()
{
    VideoMemoryAnswer answer;
    if (!HasCurrentGLContext())
    {
        return answer;
    }
    const struct
    {
        const char* name;
        bool (*query)(std::uint64_t&);
    } methods[] = {{"GL_NVX_gpu_memory_info", ByNvx},
                   {"GL_ATI_meminfo", ByAti},
                   {"GLX_MESA_query_renderer", ByMesaRenderer},
                   {"DRM", ByDrm}};
    // The table's order is the order of preference.
    for (const auto& method : methods)
    {
        std::uint64_t bytes = 0;
        if (method.query(bytes))
        {
            answer = {true, bytes, method.name};
            return answer;
        }
    }
    return answer;
}
} // namespace NPlatform
