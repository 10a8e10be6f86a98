// Fuzzes the reading of a "SpriteComponent" element of an object definition file (the
// bytes are the element's XML), then what the game does with the sprite it yields: copies,
// switching animations by name and running every animation's clock with the frame times
// the passes give it, to its end.

#include "graphics/ResourceCaches.h"
#include "graphics/SpriteComponent.h"
#include "object/DefinitionReader.h"

#include <tinyxml.h>

#include <cstddef>
#include <cstdint>
#include <string>

// The object layer's definition reader, cut down to its table: the fuzzer links only the
// sprite's reading code and what it stands on.
CDefinitionReader::CDefinitionReader() = default;

void CDefinitionReader::RegisterComponentReader(const std::string& elementName,
                                                ComponentReader reader)
{
    ComponentReaders_[elementName] = std::move(reader);
}

NObject::ComponentPtr CDefinitionReader::ReadComponent(const TiXmlElement& element,
                                                       const SDefinitionContext& context) const
{
    const auto found = ComponentReaders_.find(element.Value() ? element.Value() : "");
    return found != ComponentReaders_.end() ? found->second(element, context) : nullptr;
}

void SDefinitionContext::Error(const std::string&) const {}

// The game's report helpers and the renderer's caches, silenced: with no renderer
// published (g_pGraphics null) the sprite looks no texture up.
void LogError(const std::string&) {}
NPlatform::TexturePtr NGraphics::CResourceCaches::GetTexture(const std::string&, bool)
{
    return nullptr;
}
bool NGraphics::CResourceCaches::GetImageSize(const std::string&, float& width, float& height)
{
    width = height = 0.0f;
    return false;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static CDefinitionReader* reader = []
    {
        auto* made = new CDefinitionReader();
        NGraphics::RegisterSpriteComponentReader(*made);
        return made;
    }();
    const std::string text(reinterpret_cast<const char*>(data), size);
    TiXmlDocument document;
    document.Parse(text.c_str());
    const TiXmlElement* root = document.RootElement();
    if (!root)
    {
        return 0;
    }
    SDefinitionContext context;
    context.Path = "fuzz.xml";
    const NObject::ComponentPtr component = reader->ReadComponent(*root, context);
    auto* sprite = dynamic_cast<NObject::CSpriteComponent*>(component.get());
    if (!sprite)
    {
        return 0;
    }
    const NObject::ComponentPtr clone = sprite->Clone();
    auto* copy = static_cast<NObject::CSpriteComponent*>(clone.get());
    if (copy->GetAnimations().size() != sprite->GetAnimations().size() ||
        (copy->GetCurrentAnimation() == nullptr) != sprite->GetAnimations().empty())
    {
        __builtin_trap();
    }
    copy->SetAnimation("Idle");
    copy->SetAnimation("");
    for (const auto& [name, animation] : copy->GetAnimations())
    {
        copy->SetAnimation(name);
        NObject::SpriteAnimation* current = copy->GetCurrentAnimation();
        const float deltas[] = {0.0f, 1.0f / 60.0f, 0.25f, 1.0f, 1e30f, -1.0f};
        for (int i = 0; i < 64; ++i)
        {
            const std::int32_t status = current->Advance(deltas[i % 6]);
            if (status < 0 || status > NObject::kAnimationShowing)
            {
                __builtin_trap();
            }
            if (current->GetFrameCount() > 0 && !current->GetCurrentFrame())
            {
                __builtin_trap();
            }
        }
        copy->ResetCurrentAnimation();
        copy->SetColor(0x12345678u);
        if (copy->GetColor() != 0x12345678u)
        {
            __builtin_trap();
        }
    }
    copy->ReloadTextures();
    return 0;
}
