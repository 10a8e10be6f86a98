// Stand-in until the device layer's own implementation is merged (same behaviour as its
// header describes).

#include "platform/graphics/VertexDeclaration.h"

#include <algorithm>

namespace NPlatform
{
CVertexDeclaration::CVertexDeclaration(std::vector<VertexElement> elements, int stride)
    : m_Elements(std::move(elements)), m_Stride(stride)
{
    if (m_Stride == 0)
    {
        for (const VertexElement& e : m_Elements)
        {
            m_Stride = std::max(m_Stride, e.offset + SizeOf(e.type));
        }
    }
}

bool CVertexDeclaration::Has(VertexUsage usage) const
{
    return OffsetOf(usage) >= 0;
}

int CVertexDeclaration::OffsetOf(VertexUsage usage) const
{
    for (const VertexElement& e : m_Elements)
    {
        if (e.usage == usage)
        {
            return e.offset;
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
    default:
        return 4;
    }
}
} // namespace NPlatform
