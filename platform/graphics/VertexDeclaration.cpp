#include "platform/graphics/VertexDeclaration.h"

#include <algorithm>

namespace NPlatform
{
namespace
{
std::uint64_t gNextDeclarationSerial = 1;
} // namespace

CVertexDeclaration::CVertexDeclaration(const CVertexDeclaration& other)
    : m_Elements(other.m_Elements), m_Stride(other.m_Stride), m_Serial(gNextDeclarationSerial++)
{
}

CVertexDeclaration& CVertexDeclaration::operator=(const CVertexDeclaration& other)
{
    if (this != &other)
    {
        m_Elements = other.m_Elements;
        m_Stride = other.m_Stride;
        m_Serial = gNextDeclarationSerial++;
    }
    return *this;
}

CVertexDeclaration::CVertexDeclaration(std::vector<VertexElement> elements, int stride)
    : m_Elements(std::move(elements)), m_Stride(stride), m_Serial(gNextDeclarationSerial++)
{
    if (m_Stride <= 0)
    {
        for (const VertexElement& element : m_Elements)
        {
            m_Stride = std::max(m_Stride, element.offset + SizeOf(element.type));
        }
    }
}

bool CVertexDeclaration::Has(VertexUsage usage) const
{
    return OffsetOf(usage) >= 0;
}

int CVertexDeclaration::OffsetOf(VertexUsage usage) const
{
    for (const VertexElement& element : m_Elements)
    {
        if (element.usage == usage)
        {
            return element.offset;
        }
    }
    return -1;
}

int CVertexDeclaration::SizeOf(VertexElementType type)
{
    switch (type)
    {
    case VertexElementType::Float1:
        return 4;
    case VertexElementType::Float2:
        return 8;
    case VertexElementType::Float3:
        return 12;
    case VertexElementType::Float4:
        return 16;
    case VertexElementType::Color:
    case VertexElementType::UByte4:
        return 4;
    }
    return 0;
}
} // namespace NPlatform
