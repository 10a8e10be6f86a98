/*
 * Defines the shared manager pointers and frame time, all constant-initialised, so start-up code
 * elsewhere reads null or 0, not garbage.
 */
#include "core/Globals.h"

IApplication* g_pApplication = nullptr;
NWindow::CWindow* g_pWindow = nullptr;
NGraphics::CGraphics* g_pGraphics = nullptr;
CParticleManager* g_pParticles = nullptr;
CInput* g_pInput = nullptr;
CPhysicsEngine* g_pPhysics = nullptr;
CAIEngine* g_pAIEngine = nullptr;
CSoundEngine* g_pSound = nullptr;
// Points at the owning unique_ptr, so a network object created or replaced there is seen without
// publishing again.
std::unique_ptr<NNetwork::CNetPImple>* g_ppNetwork = nullptr;
CObjectFactory* g_pObjectFactory = nullptr;
CDebuggingSystem* g_pDebug = nullptr;
CConsole* g_pConsole = nullptr;
CLevelManager* g_pLevelManager = nullptr;
CGameLogic* g_pGameLogic = nullptr;
CUIManager* g_pUIManager = nullptr;
CHud* g_pHud = nullptr;
CSession* g_pSession = nullptr;
CEditor* g_pEditor = nullptr;
GameObjectList* g_pObjectList = nullptr;
NGraphics::CAnimationCallback* g_pAnimationCallback = nullptr;
NGraphics::CTextManager* g_pTextManager = nullptr;

float g_FrameDelta = 0.0f;
