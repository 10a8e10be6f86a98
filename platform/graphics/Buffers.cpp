/*
 * Wraps GL buffer objects for vertices and indices in types that can be moved but not copied.
 * Create drops what was held and allocates anew, Update rewrites a range inside the existing
 * storage, and Release returns the object to its empty state, with name and size zero. A move
 * hands the GL name over and leaves the source empty, so two wrappers never delete the same
 * object. Vertex buffers also draw a serial from a counter shared by the whole file.
 */
#include "platform/graphics/Buffers.h"

#include "platform/graphics/GLCommon.h"

#include <utility>

namespace NPlatform
{
CVertexBuffer::~CVertexBuffer()
{
    Release();
}

namespace
{
// Starts at 1, so 0 stays the serial of a buffer that holds nothing.
std::uint64_t g_NextBufferSerial = 1;
} // namespace

CVertexBuffer::CVertexBuffer(CVertexBuffer&& other) noexcept
    : Name_(std::exchange(other.Name_, 0)), Size_(std::exchange(other.Size_, 0)),
      Serial_(std::exchange(other.Serial_, 0))
{
}

CVertexBuffer& CVertexBuffer::operator=(CVertexBuffer&& other) noexcept
{
    if (this != &other)
    {
        // The held object must go before its name is overwritten, or nothing could delete it any
        // more.
        Release();
        Name_ = std::exchange(other.Name_, 0);
        Size_ = std::exchange(other.Size_, 0);
        Serial_ = std::exchange(other.Serial_, 0);
    }
    return *this;
}

Result CVertexBuffer::Create(std::size_t size, const void* data, bool dynamic)
{
    // Runs before the checks, so a failed Create leaves the buffer empty rather than with its old
    // contents.
    Release();
    if (size == 0 || !HasCurrentGLContext())
    {
        return kErrInvalidCall;
    }
    glGenBuffers(1, &Name_);
    glBindBuffer(GL_ARRAY_BUFFER, Name_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(size), data,
                 dynamic ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW);
    if (glGetError() == GL_OUT_OF_MEMORY)
    {
        Release();
        return kErrOutOfVideoMemory;
    }
    Size_ = size;
    // Each successful Create takes a new serial, even when GL hands back a name used before.
    Serial_ = g_NextBufferSerial++;
    return kOk;
}

Result CVertexBuffer::Update(std::size_t offset, std::size_t size, const void* data)
{
    if (!Name_ || offset + size > Size_ || !data)
    {
        return kErrInvalidCall;
    }
    glBindBuffer(GL_ARRAY_BUFFER, Name_);
    glBufferSubData(GL_ARRAY_BUFFER, GLintptr(offset), GLsizeiptr(size), data);
    return kOk;
}

void CVertexBuffer::Release()
{
    // Deleting needs a current context; without one the name is only forgotten.
    if (Name_ && HasCurrentGLContext())
    {
        glDeleteBuffers(1, &Name_);
    }
    Name_ = 0;
    Size_ = 0;
    Serial_ = 0;
}

CIndexBuffer::~CIndexBuffer()
{
    Release();
}

CIndexBuffer::CIndexBuffer(CIndexBuffer&& other) noexcept
    : m_Name(std::exchange(other.m_Name, 0)), m_Count(std::exchange(other.m_Count, 0)),
      m_32Bit(other.m_32Bit)
{
}

CIndexBuffer& CIndexBuffer::operator=(CIndexBuffer&& other) noexcept
{
    if (this != &other)
    {
        Release();
        m_Name = std::exchange(other.m_Name, 0);
        m_Count = std::exchange(other.m_Count, 0);
        m_32Bit = other.m_32Bit;
    }
    return *this;
}

Result CIndexBuffer::Create(std::size_t count, bool indices32, const void* data)
{
    Release();
    if (count == 0 || !HasCurrentGLContext())
    {
        return kErrInvalidCall;
    }
    m_32Bit = indices32;
    glGenBuffers(1, &m_Name);
    // Bound to the array target for the upload: the element binding belongs to whatever
    // vertex array is bound, and the device binds the element buffer at each draw.
    glBindBuffer(GL_ARRAY_BUFFER, m_Name);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(count * (indices32 ? 4 : 2)), data, GL_STATIC_DRAW);
    if (glGetError() == GL_OUT_OF_MEMORY)
    {
        Release();
        return kErrOutOfVideoMemory;
    }
    m_Count = count;
    return kOk;
}

Result CIndexBuffer::Update(std::size_t firstIndex, std::size_t count, const void* data)
{
    if (!m_Name || firstIndex + count > m_Count || !data)
    {
        return kErrInvalidCall;
    }
    const std::size_t size = m_32Bit ? 4 : 2;
    glBindBuffer(GL_ARRAY_BUFFER, m_Name);
    // Offsets and counts are in indices and are scaled here: 6 indices from index 10 at 16 bits
    // write 12 bytes at byte 20.
    glBufferSubData(GL_ARRAY_BUFFER, GLintptr(firstIndex * size), GLsizeiptr(count * size), data);
    return kOk;
}

void CIndexBuffer::Release()
{
    if (m_Name && HasCurrentGLContext())
    {
        glDeleteBuffers(1, &m_Name);
    }
    m_Name = 0;
    m_Count = 0;
}
} // namespace NPlatform
