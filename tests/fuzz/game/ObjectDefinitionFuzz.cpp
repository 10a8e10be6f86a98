// Object definition files with every component reader the game registers (the object,
// physics, sound, AI, mesh, sprite, particle, weapon and buff components; without a renderer the
// mesh reader makes no mesh), on any bytes.

#include "ai/AIComponentReader.h"
#include "ai/BehaviorReaders.h"
#include "core/Globals.h"
#include "game/BuffComponent.h"
#include "game/ParticleComponents.h"
#include "game/WeaponComponent.h"
#include "graphics/MeshComponent.h"
#include "graphics/SpriteComponent.h"
#include "object/ObjectFactory.h"
#include "physics/PhysicsComponentReaders.h"
#include "physics/PhysicsEngine.h"
#include "sound/SoundComponentReader.h"
#include "tests/fuzz/FuzzSupport.h"

#include <memory>

namespace
{
// The factory and the physics engine whose collision world the bundles go to; made anew
// now and then, since each read bundle stays in the world.
struct SReaders
{
    SReaders()
    {
        Physics.Init();
        g_pPhysics = &Physics;
        CDefinitionReader& reader = Factory.GetDefinitionReader();
        NObjectReaders::RegisterPhysicsComponentReaders(reader);
        NObjectReaders::RegisterSoundComponentReader(reader);
        NObjectReaders::RegisterAIComponentReader(reader, Behaviors);
        NGraphics::RegisterMeshComponentReader(reader);
        NGraphics::RegisterSpriteComponentReader(reader);
        NGame::RegisterParticleComponentReader(reader);
        NGame::RegisterWeaponComponentReader(reader);
        NGame::RegisterBuffComponentReader(reader);
    }
    ~SReaders() { g_pPhysics = nullptr; }

    CPhysicsEngine Physics;
    NAI::CBehaviorReaders Behaviors;
    CObjectFactory Factory;
};
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    KovFuzz::QuietReports();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static KovFuzz::CInputFile file(".xml");
    static std::unique_ptr<SReaders> readers;
    static int reads = 0;
    if (!readers || ++reads % 2000 == 0)
    {
        readers.reset();
        readers = std::make_unique<SReaders>();
    }
    readers->Factory.GetDefinitionReader().ReadObjectDefinition(file.Write(data, size));
    return 0;
}
