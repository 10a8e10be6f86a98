// The device's render states: the numbered state values translated into OpenGL's, the
// state block a fresh device starts with, setting and applying states, and the sampler
// objects made from the effects' sampler statements.

#include "platform/graphics/RenderDevice.h"

#include "platform/graphics/GLCommon.h"

namespace NPlatform
{
namespace
{
// Used for the depth function only; the alpha function reaches the shader as its plain number.
// kCmpAlways and any unknown value take the default.
GLenum CompareToGL(std::uint32_t value)
{
    switch (value)
    {
    case kCmpNever:
        return GL_NEVER;
    case kCmpLess:
        return GL_LESS;
    case kCmpEqual:
        return GL_EQUAL;
    case kCmpLessEqual:
        return GL_LEQUAL;
    case kCmpGreater:
        return GL_GREATER;
    case kCmpNotEqual:
        return GL_NOTEQUAL;
    case kCmpGreaterEqual:
        return GL_GEQUAL;
    default:
        return GL_ALWAYS;
    }
}

// Serves source and destination factors alike. An unknown value becomes GL_ONE, so as a
// destination factor it adds to the target instead of replacing it.
GLenum BlendToGL(std::uint32_t value)
{
    switch (value)
    {
    case kBlendZero:
        return GL_ZERO;
    case kBlendOne:
        return GL_ONE;
    case kBlendSrcColor:
        return GL_SRC_COLOR;
    case kBlendInvSrcColor:
        return GL_ONE_MINUS_SRC_COLOR;
    case kBlendSrcAlpha:
        return GL_SRC_ALPHA;
    case kBlendInvSrcAlpha:
        return GL_ONE_MINUS_SRC_ALPHA;
    case kBlendDestAlpha:
        return GL_DST_ALPHA;
    case kBlendInvDestAlpha:
        return GL_ONE_MINUS_DST_ALPHA;
    case kBlendDestColor:
        return GL_DST_COLOR;
    case kBlendInvDestColor:
        return GL_ONE_MINUS_DST_COLOR;
    default:
        return GL_ONE;
    }
}
} // namespace

// The states a fresh device starts with: depth test and writes on (the device always has a
// depth buffer), no blending, no alpha test, counter-clockwise faces culled.
RenderStateBlock CRenderDevice::DefaultStates()
{
    // Zero-filled first, so a state added to the enumeration starts at 0 unless it is given a
    // value here.
    RenderStateBlock s{};
    s[std::size_t(RenderState::ZEnable)] = 1;
    s[std::size_t(RenderState::ZWriteEnable)] = 1;
    s[std::size_t(RenderState::ZFunc)] = kCmpLessEqual;
    s[std::size_t(RenderState::AlphaBlendEnable)] = 0;
    // One and Zero make the source replace the target, so switching blending on without choosing
    // factors changes nothing in the picture.
    s[std::size_t(RenderState::SrcBlend)] = kBlendOne;
    s[std::size_t(RenderState::DestBlend)] = kBlendZero;
    s[std::size_t(RenderState::AlphaTestEnable)] = 0;
    s[std::size_t(RenderState::AlphaFunc)] = kCmpAlways;
    s[std::size_t(RenderState::AlphaRef)] = 0;
    s[std::size_t(RenderState::CullMode)] = kCullCCW;
    return s;
}

// Records the value and passes it to GL only if it differs. This relies on States_ matching what
// GL holds, so code that changes these GL states directly has to have them applied again. Before
// the context exists the value is just recorded.
Result CRenderDevice::SetRenderState(RenderState state, std::uint32_t value)
{
    const auto index = std::size_t(state);
    if (index >= States_.size())
    {
        return kErrInvalidCall;
    }
    if (States_[index] != value)
    {
        // Stored before applying, because ApplyState reads both blend factors from States_, not
        // from its argument.
        States_[index] = value;
        if (Context_)
        {
            ApplyState(state, value);
        }
    }
    return kOk;
}

std::uint32_t CRenderDevice::GetRenderState(RenderState state) const
{
    const auto index = std::size_t(state);
    return index < States_.size() ? States_[index] : 0;
}

void CRenderDevice::SetRenderStates(const RenderStateBlock& states)
{
    // Goes through SetRenderState, so restoring a saved block costs GL calls only for the states
    // that differ.
    for (std::size_t i = 0; i < states.size(); ++i)
    {
        SetRenderState(RenderState(i), states[i]);
    }
}

void CRenderDevice::ApplyState(RenderState state, std::uint32_t value)
{
    const auto get = [this](RenderState s) { return States_[std::size_t(s)]; };
    switch (state)
    {
    case RenderState::ZEnable:
        // With GL's depth test off, depth is not written either, whatever ZWriteEnable says.
        value ? glEnable(GL_DEPTH_TEST) : glDisable(GL_DEPTH_TEST);
        break;
    case RenderState::ZWriteEnable:
        // The mask governs depth clears as well as draws: glClear leaves the depth buffer alone
        // while it is off.
        glDepthMask(value ? GL_TRUE : GL_FALSE);
        break;
    case RenderState::ZFunc:
        glDepthFunc(CompareToGL(value));
        break;
    case RenderState::AlphaBlendEnable:
        value ? glEnable(GL_BLEND) : glDisable(GL_BLEND);
        break;
    case RenderState::SrcBlend:
    case RenderState::DestBlend:
        // GL takes both factors in one call, so a change of either sends the pair. When both
        // change in turn, the first call briefly sets a mixed pair, which no draw sees if none
        // comes between.
        glBlendFunc(BlendToGL(get(RenderState::SrcBlend)), BlendToGL(get(RenderState::DestBlend)));
        break;
    case RenderState::AlphaTestEnable:
    case RenderState::AlphaFunc:
    case RenderState::AlphaRef:
        ++AlphaVersion_; // uploaded into the bound program at the next draw
        break;
    case RenderState::CullMode:
        if (value == kCullNone)
        {
            glDisable(GL_CULL_FACE);
        }
        else
        {
            glEnable(GL_CULL_FACE);
            glCullFace(GL_BACK);
            // GL always culls the back face here, and the cull mode picks which winding counts as
            // front. If ClockwiseFace_ is GL_CW, kCullCW makes GL_CCW the front and clockwise
            // triangles are dropped. The value is a variable because the y flip of the fallback
            // path reverses the winding GL sees.
            const GLenum other = ClockwiseFace_ == GL_CW ? GL_CCW : GL_CW;
            // kCullCCW keeps clockwise triangles: they are the front.
            glFrontFace(value == kCullCW ? other : ClockwiseFace_);
        }
        break;
    case RenderState::Count:
        break;
    }
}

// Sends every state without comparing, for when GL's own values are unknown or stale;
// SetRenderState would skip those that look unchanged.
void CRenderDevice::ApplyAllStates()
{
    for (std::size_t i = 0; i < States_.size(); ++i)
    {
        ApplyState(RenderState(i), States_[i]);
    }
    ++AlphaVersion_;
}

// The whole SamplerState is the key, so equal states share one GL object. Callers must not change
// or delete the returned sampler, as others may be using it.
unsigned CRenderDevice::SamplerFor(const SamplerState& sampler)
{
    auto found = Samplers_.find(sampler);
    if (found != Samplers_.end())
    {
        return found->second;
    }
    GLuint name = 0;
    glGenSamplers(1, &name);
    // Only kPoint selects nearest filtering; kNone counts as linear here. For mipFilter, by
    // contrast, kNone keeps the plain filter, so just the base level is sampled. Linear with point
    // mips gives GL_LINEAR_MIPMAP_NEAREST: smooth within a level, with a step between levels.
    const bool linear = sampler.filter != SamplerState::kPoint;
    GLenum minFilter = linear ? GL_LINEAR : GL_NEAREST;
    if (sampler.mipFilter == SamplerState::kLinear)
    {
        minFilter = linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
    }
    else if (sampler.mipFilter == SamplerState::kPoint)
    {
        minFilter = linear ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
    }
    const auto wrap = [](SamplerState::Address a)
    {
        return a == SamplerState::kClamp    ? GL_CLAMP_TO_EDGE
               : a == SamplerState::kMirror ? GL_MIRRORED_REPEAT
                                            : GL_REPEAT;
    };
    glSamplerParameteri(name, GL_TEXTURE_MIN_FILTER, GLint(minFilter));
    glSamplerParameteri(name, GL_TEXTURE_MAG_FILTER, linear ? GL_LINEAR : GL_NEAREST);
    glSamplerParameteri(name, GL_TEXTURE_WRAP_S, GLint(wrap(sampler.addressU)));
    glSamplerParameteri(name, GL_TEXTURE_WRAP_T, GLint(wrap(sampler.addressV)));
    // SamplerState has no third address, so R follows V.
    glSamplerParameteri(name, GL_TEXTURE_WRAP_R, GLint(wrap(sampler.addressV)));
    Samplers_.emplace(sampler, name);
    return name;
}
} // namespace NPlatform
