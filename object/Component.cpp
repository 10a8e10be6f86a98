/*
 * Lets ComponentPtr release a component through its own virtual FreeToPool.
 */
#include "object/Component.h"

#include "object/ComponentAlloc.h"

namespace NObject
{
void ComponentDeleter::operator()(IComponent* component) const
{
    if (component)
    {
        component->FreeToPool();
    }
}
} // namespace NObject
