#pragma once
// The global manager pointers. The application object owns one of each manager and
// publishes these at start-up (the declarations live here, at the bottom of the tree, so that
// every folder may read them); every subsystem reaches every other one only through them.
// Each is null until published (and the error log and console clear theirs when they are
// destroyed), so code that may run outside the game's lifetime checks before use.

#include "core/IApplication.h"
#include "core/PoolAllocator.h"

#include <list>
#include <memory>

class IApplication;
class CParticleManager;
class CInput;
class CPhysicsEngine;
class CAIEngine;
class CSoundEngine;
class CObjectFactory;
class CDebuggingSystem;
class CConsole;
class CLevelManager;
class CGameLogic;
class CUIManager;
class CHud;
class CSession;
class CEditor;
namespace NWindow
{
class CWindow;
}
namespace NGraphics
{
class CGraphics;
class CTextManager;
class CAnimationCallback;
} // namespace NGraphics
namespace NNetwork
{
class CNetPImple;
}
namespace NObject
{
class CGameObject;
}

// Objects that carry a weapon component, kept by the application.
using GameObjectList =
    std::list<NObject::CGameObject*, NMemory::PoolAllocator<NObject::CGameObject*>>;

extern IApplication* g_pApplication;
extern NWindow::CWindow* g_pWindow;
extern NGraphics::CGraphics* g_pGraphics;
extern CParticleManager* g_pParticles;
extern CInput* g_pInput;
extern CPhysicsEngine* g_pPhysics;
extern CAIEngine* g_pAIEngine;
extern CSoundEngine* g_pSound;
// The address of the application's network member: the object exists only after the
// console chose a role, so *g_ppNetwork may be null.
extern std::unique_ptr<NNetwork::CNetPImple>* g_ppNetwork;
extern CObjectFactory* g_pObjectFactory;
extern CDebuggingSystem* g_pDebug;
extern CConsole* g_pConsole;
extern CLevelManager* g_pLevelManager;
extern CGameLogic* g_pGameLogic;
extern CUIManager* g_pUIManager;
extern CHud* g_pHud;
extern CSession* g_pSession;
extern CEditor* g_pEditor;
extern GameObjectList* g_pObjectList;
extern NGraphics::CAnimationCallback* g_pAnimationCallback;
extern NGraphics::CTextManager* g_pTextManager;

// Seconds since the previous frame start; 0 while the game is paused.
extern float g_FrameDelta;
