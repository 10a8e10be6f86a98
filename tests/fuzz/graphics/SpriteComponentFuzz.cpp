// Fuzzes the reading of a "SpriteComponent" element of an object definition file (the
// bytes are the element's XML, parsed as the definition reader parses files), then what the
// game does with the sprite it yields (with no renderer published it looks no texture up):
// copies, switching animations by name and running every animation's clock with the frame
// times the passes give it, to its end.

#include "graphics/SpriteComponent.h"
#include "object/DefinitionReader.h"
#include "platform/XmlHelpers.h"
#include "tests/fuzz/FuzzSupport.h"

#include <tinyxml.h>

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    KovFuzz::QuietReports();
    return 0;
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
    std::string why;
    const TiXmlElement* root = ParseXmlRoot(text, "fuzz.xml", document, why);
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
