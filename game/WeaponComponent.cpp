/*
 * Holds the player's weapons, sends each frame of fire to the current one and builds the component
 * from its XML definition. The reader fills a component on the stack and returns a clone of it.
 * Both the reader and the copy constructor add weapons through AddWeapon, which keeps one weapon
 * per type and picks the current one.
 */
#include "game/WeaponComponent.h"

#include "core/Color.h"
#include "game/StreamHoseWeapon.h"
#include "object/DefinitionReader.h"
#include "platform/XmlHelpers.h"

#include <tinyxml.h>

namespace NObject
{
// The weapons are made anew by type, so pressure and aim start fresh; the current index is not
// taken from the source either.
CWeaponComponent::CWeaponComponent(const CWeaponComponent& source)
    : IComponent(source), Offset(source.Offset)
{
    for (const auto& weapon : source.Weapons_)
    {
        AddWeapon(weapon->GetType());
    }
}

NWeapon::CWeapon* CWeaponComponent::FindWeapon(int32_t type) const
{
    for (const auto& weapon : Weapons_)
    {
        if (weapon->GetType() == type)
        {
            return weapon.get();
        }
    }
    return nullptr;
}

void CWeaponComponent::AddWeapon(int32_t type)
{
    // An unknown type or a duplicate adds nothing and reports nothing.
    if (!FindWeapon(type) && type == NWeapon::WEAPON_STREAM_HOSE)
    {
        Weapons_.push_back(std::make_unique<NWeapon::CStreamHoseWeapon>());
    }
    if (Current_ == -1 && !Weapons_.empty())
    {
        Current_ = 0;
    }
}

NWeapon::CWeapon* CWeaponComponent::GetCurrentWeapon() const
{
    // The sign test comes first because -1 cast to size_t would be a huge index.
    return Current_ >= 0 && std::size_t(Current_) < Weapons_.size() ? Weapons_[Current_].get()
                                                                    : nullptr;
}

bool CPlayerWeaponComponent::Fire(const NMath::Vector3& position, const NMath::Vector3& direction,
                                  float red, float green, float blue, float alpha, int32_t owner,
                                  bool sputter)
{
    NWeapon::CWeapon* weapon = GetCurrentWeapon();
    if (!weapon)
    {
        return false;
    }
    return weapon->Fire(position, direction, NMath::PackColor(red, green, blue, alpha), owner,
                        sputter);
}
} // namespace NObject

namespace NGame
{
namespace
{
NObject::ComponentPtr ReadWeaponComponent(const TiXmlElement& element,
                                          const SDefinitionContext& context)
{
    const std::string type = ReadXmlText(element.FirstChildElement("Type"));
    if (type != "PLAYER")
    {
        context.Error("WeaponComponent: \"Type\" must be PLAYER, not \"" + type +
                      "\"; component skipped");
        return nullptr;
    }
    NObject::CPlayerWeaponComponent component;
    for (const TiXmlElement* weapon = element.FirstChildElement("Weapon"); weapon;
         weapon = weapon->NextSiblingElement("Weapon"))
    {
        // Other weapon names are passed over silently. A component left without weapons is still
        // returned, and its Fire gives false.
        if (ReadXmlText(weapon) == "STREAM_HOSE")
        {
            component.AddWeapon(NObject::NWeapon::WEAPON_STREAM_HOSE);
        }
    }
    return component.Clone();
}
} // namespace

void RegisterWeaponComponentReader(CDefinitionReader& reader)
{
    reader.RegisterComponentReader("WeaponComponent", ReadWeaponComponent);
}
} // namespace NGame
