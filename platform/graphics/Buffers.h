#pragma once
// GPU vertex and index buffers. The mesh code keeps its own CPU copies; these hold what the
// device draws from. Made by the device; drawn with CRenderDevice::DrawIndexedPrimitive.

#include "platform/ResultCodes.h"

#include <cstddef>
#include <cstdint>

namespace NPlatform
{
class CVertexBuffer
{
public:
    CVertexBuffer() = default;
    ~CVertexBuffer();
    CVertexBuffer(const CVertexBuffer&) = delete;
    CVertexBuffer& operator=(const CVertexBuffer&) = delete;
    CVertexBuffer(CVertexBuffer&& other) noexcept;
    CVertexBuffer& operator=(CVertexBuffer&& other) noexcept;

    // Allocates size bytes, filled from data when given. dynamic: rewritten often.
    Result Create(std::size_t size, const void* data, bool dynamic = false);
    // Writes size bytes at offset (within the created size).
    Result Update(std::size_t offset, std::size_t size, const void* data);
    void Release();

    bool IsValid() const { return Name_ != 0; }
    std::size_t GetSize() const { return Size_; }
    unsigned GetGLName() const { return Name_; }
    // Tells this buffer's GL object from every other one made in the run (GL names are
    // reused once deleted; serials are not).
    std::uint64_t GetSerial() const { return Serial_; }

private:
    unsigned Name_ = 0;
    std::size_t Size_ = 0;
    std::uint64_t Serial_ = 0;
};

class CIndexBuffer
{
public:
    CIndexBuffer() = default;
    ~CIndexBuffer();
    CIndexBuffer(const CIndexBuffer&) = delete;
    CIndexBuffer& operator=(const CIndexBuffer&) = delete;
    CIndexBuffer(CIndexBuffer&& other) noexcept;
    CIndexBuffer& operator=(CIndexBuffer&& other) noexcept;

    // count indices of 16 or 32 bits.
    Result Create(std::size_t count, bool indices32, const void* data);
    Result Update(std::size_t firstIndex, std::size_t count, const void* data);
    void Release();

    bool IsValid() const { return m_Name != 0; }
    bool Is32Bit() const { return m_32Bit; }
    std::size_t GetCount() const { return m_Count; }
    unsigned GetGLName() const { return m_Name; }

private:
    unsigned m_Name = 0;
    std::size_t m_Count = 0;
    bool m_32Bit = false;
};
} // namespace NPlatform
