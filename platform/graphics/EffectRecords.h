#pragma once
// The records an effect keeps (Effect.h): its parameters with their values and versions, the
// GL programs of its passes, the passes and techniques, the values a parameter block
// recorded, and the GLSL sources by block name until the programs are built. Shared by the
// effect's parser (EffectParser.cpp), its program build (EffectBuild.cpp) and its runtime
// (Effect.cpp); nothing else includes it.

#include "platform/graphics/Effect.h"
#include "platform/graphics/RenderDevice.h"

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace NPlatform
{
struct CEffect::Parameter
{
    std::string Name;
    ParamType Type = ParamType::Float;
    int Count = 1;    // array elements
    int Elements = 1; // floats (or ints) per element
    std::vector<float> Floats;
    std::vector<int> Ints;
    TexturePtr Texture;
    std::uint64_t Version = 1;
    bool IsTexture() const
    {
        return Type == ParamType::Texture2D || Type == ParamType::TextureCube;
    }
};

struct CEffect::Program
{
    std::string Vertex, Fragment;
    SProgramBinding Binding;
    std::vector<int> Locations; // per parameter, -1 when the program does not use it
    std::vector<int> Units;     // texture parameters: the unit, else -1
    std::vector<std::uint64_t> Uploaded;
};

struct CEffect::Pass
{
    std::string Name;
    std::string Vertex, Fragment;
    int Program = -1;
    std::vector<std::pair<RenderState, std::uint32_t>> States;
    std::map<std::string, SamplerState> Samplers;
    // The device's sampler object per texture parameter index (the default state's where
    // the pass names none), resolved when the effect is built so that a draw binds it as is.
    std::vector<unsigned> SamplerByParameter;
};

struct CEffect::Technique
{
    std::string Name;
    std::vector<Pass> Passes;
};

struct CEffect::Recorded
{
    int Index = 0;
    std::vector<float> Floats;
    std::vector<int> Ints;
    TexturePtr Texture;
};

struct CEffect::Source
{
    struct Block
    {
        std::string Text;
        int Line = 1;
    };
    std::vector<Block> Common;
    std::map<std::string, Block> Vertex, Fragment;
};
} // namespace NPlatform
