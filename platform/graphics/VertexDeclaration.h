#pragma once
// Vertex layouts. Each element names what it carries (its usage), and every usage has one
// fixed attribute location that all GLSL programs share (Effect.h declares the inputs):
//
//   usage          location  GLSL input
//   Position       0         inPosition
//   Normal         1         inNormal
//   Tangent        2         inTangent
//   Binormal       3         inBinormal
//   TexCoord0      4         inTexCoord0
//   TexCoord1      5         inTexCoord1
//   BlendWeights   6         inBlendWeights
//   BlendIndices   7         inBlendIndices
//   Color          8         inColor
//
// An input that the layout does not supply reads (0, 0, 0, 1); a FLOAT3 position reads
// w = 1. Colours are packed A8R8G8B8 (bytes B, G, R, A in memory) and read as 0..1 floats
// in red, green, blue, alpha order.

#include <cstdint>
#include <vector>

namespace NPlatform
{
enum class VertexUsage
{
    Position = 0,
    Normal = 1,
    Tangent = 2,
    Binormal = 3,
    TexCoord0 = 4,
    TexCoord1 = 5,
    BlendWeights = 6,
    BlendIndices = 7,
    Color = 8,
};
inline constexpr int kVertexUsageCount = 9;

enum class VertexElementType
{
    Float1,
    Float2,
    Float3,
    Float4,
    Color,  // 4 bytes, A8R8G8B8, normalised
    UByte4, // 4 bytes, as integers converted to float (blend indices)
};

struct VertexElement
{
    int offset = 0; // bytes from the start of the vertex
    VertexElementType type = VertexElementType::Float3;
    VertexUsage usage = VertexUsage::Position;
};

class CVertexDeclaration
{
public:
    // The stride is the end of the last element unless given.
    explicit CVertexDeclaration(std::vector<VertexElement> elements, int stride = 0);

    CVertexDeclaration(const CVertexDeclaration& other);
    CVertexDeclaration& operator=(const CVertexDeclaration& other);

    const std::vector<VertexElement>& GetElements() const { return Elements_; }
    // Tells this declaration from every other one made in the run (an address may be
    // reused; a serial is not).
    std::uint64_t GetSerial() const { return Serial_; }
    int GetStride() const { return Stride_; }
    bool Has(VertexUsage usage) const;
    // Byte offset of the usage's element, -1 when absent.
    int OffsetOf(VertexUsage usage) const;

    static int SizeOf(VertexElementType type);

private:
    std::vector<VertexElement> Elements_;
    int Stride_ = 0;
    std::uint64_t Serial_ = 0;
};
} // namespace NPlatform
