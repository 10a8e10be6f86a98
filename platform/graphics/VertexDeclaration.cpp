/*
 * Stores a vertex layout and looks up its elements by usage. Construction, copying and assignment
 * each draw a fresh serial from one shared counter, so two declaration objects never share one,
 * even with equal layouts.
 */
#include "platform/graphics/VertexDeclaration.h"

#include <algorithm>

namespace NPlatform
{
namespace
{
std::uint64_t g_NextDeclarationSerial = 1;
} // namespace

CVertexDeclaration::CVertexDeclaration(const CVertexDeclaration& other)
    : Elements_(other.Elements_), Stride_(other.Stride_), Serial_(g_NextDeclarationSerial++)
{
}

CVertexDeclaration& CVertexDeclaration::operator=(const CVertexDeclaration& other)
{
    // Self-assignment changes nothing, so the serial stays.
    if (this != &other)
    {
        Elements_ = other.Elements_;
        Stride_ = other.Stride_;
        Serial_ = g_NextDeclarationSerial++;
    }
    return *this;
}

CVertexDeclaration::CVertexDeclaration(std::vector<VertexElement> elements, int stride)
    : Elements_(std::move(elements)), Stride_(stride), Serial_(g_NextDeclarationSerial++)
{
    // The furthest end wins, so elements may come in any order: a Float3 at 0 and a Float2 at 12
    // give 20. No elements leave it at 0.
    if (Stride_ <= 0)
    {
        for (const VertexElement& element : Elements_)
        {
            Stride_ = std::max(Stride_, element.offset + SizeOf(element.type));
        }
    }
}

bool CVertexDeclaration::Has(VertexUsage usage) const
{
    return OffsetOf(usage) >= 0;
}

int CVertexDeclaration::OffsetOf(VertexUsage usage) const
{
    // With a repeated usage the first element is the one found.
    for (const VertexElement& element : Elements_)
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
