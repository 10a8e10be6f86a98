#pragma once
// Wide lines for debug drawing: each segment is a screen-aligned quad of the line's width
// in pixels, transformed by a matrix to clip space (segments crossing the near plane are cut
// there). Begin/End bracket the draws; End puts back the states Begin changed.

#include "core/NMathTypes.h"
#include "platform/ResultCodes.h"
#include "platform/graphics/RenderDevice.h"

#include <cstdint>
#include <vector>

namespace NPlatform
{
class CLine
{
public:
    explicit CLine(CRenderDevice& device);
    ~CLine();
    CLine(const CLine&) = delete;
    CLine& operator=(const CLine&) = delete;

    void SetWidth(float pixels) { m_Width = pixels; }
    float GetWidth() const { return m_Width; }
    Result Begin();
    // A strip of count points (count - 1 segments) through transform, in one colour.
    Result DrawTransform(const NMath::Vector3* points, int count, const NMath::Matrix& transform,
                         std::uint32_t argb);
    Result End();

    void OnLostDevice() {}
    void OnResetDevice() {}

private:
    CRenderDevice& m_Device;
    SProgramBinding m_Program;
    bool m_ProgramFailed = false;
    bool m_InBegin = false;
    float m_Width = 1.0f;
    RenderStateBlock m_SavedStates{};
    struct Vertex
    {
        float x, y, z, w;
        std::uint32_t color;
    };
    std::vector<Vertex> m_Vertices;
};
} // namespace NPlatform
