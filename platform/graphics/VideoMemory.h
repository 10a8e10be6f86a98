#pragma once
// How much video memory the graphics adapter has, asked of the system in this order (the
// first answer wins):
//   1. GL_NVX_gpu_memory_info (dedicated video memory);
//   2. GL_ATI_meminfo (free texture memory, the nearest the extension tells);
//   3. GLX_MESA_query_renderer (GLX_RENDERER_VIDEO_MEMORY_MESA);
//   4. the kernel's DRM report (/sys/class/drm/card*/device/mem_info_vram_total).
// Needs the device's GL context to be current.

#include <cstdint>
#include <string>

namespace NPlatform
{
struct VideoMemoryAnswer
{
    bool found = false;
    std::uint64_t bytes = 0;
    std::string method; // which query answered
};

VideoMemoryAnswer QueryVideoMemory();
} // namespace NPlatform
