#include "platform/graphics/VertexDeclaration.h"

#include <algorithm>

namespace NPlatform
{
CVertexDeclaration::CVertexDeclaration(std::vector<VertexElement> elements, int stride)
    : m_Elements(std::move(elements)), m_Stride(stride)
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
