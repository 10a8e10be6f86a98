#pragma once
// Device-internal: the OpenGL entry points (through libepoxy) for the files of
// platform/graphics. Nothing outside this folder includes it.

#include <epoxy/gl.h>

namespace NPlatform
{
// True while a GL context is current on this thread; resources skip their GL deletes when
// the context is already gone (a texture outliving the device at exit).
bool HasCurrentGLContext();
// Texture unit the device uses for uploads and read-backs, so that drawing bindings stay.
inline constexpr int kScratchTextureUnit = 15;
} // namespace NPlatform
