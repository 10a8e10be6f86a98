/*
 * Holds two lists: the names that count as behaviour kinds, and the table that ties each built
 * kind to its machine getter and client-data factory. The AI engine copies the table into its
 * registry at Init; the behaviour reader checks a name from a file against the first list, then
 * asks the engine for the machine. A kind needs an entry in both to run from a file.
 */
#include "ai/BehaviorKinds.h"

#include "ai/kinds/AutoOrientFSM.h"
#include "ai/kinds/ConstantEmitterFSM.h"
#include "ai/kinds/ConstantRotatorFSM.h"
#include "ai/kinds/CreditsCrawlFSM.h"
#include "ai/kinds/DripFSM.h"
#include "ai/kinds/EmitterFSM.h"
#include "ai/kinds/FPSGunFSM.h"
#include "ai/kinds/FireworkFSM.h"
#include "ai/kinds/GoalBlobFSM.h"
#include "ai/kinds/HoverFSM.h"
#include "ai/kinds/MoverFSM.h"
#include "ai/kinds/MovingPlatformUserFSM.h"
#include "ai/kinds/RandomColorFSM.h"
#include "ai/kinds/StickArrowFSM.h"
#include "ai/kinds/TooltipFSM.h"

#include <algorithm>
#include <array>

namespace NAI
{
namespace
{
using namespace NStateMachine;

// The count is fixed at 15, so a further name does not compile until it is raised. A name left out
// here is rejected as unknown even if the table below has it.
constexpr std::array<const char*, 15> kKindNames = {
    "AutoOrientFSM",  "ConstantEmitterFSM", "ConstantRotatorFSM", "CreditsCrawlFSM",
    "DripFSM",        "EmitterFSM",         "FPSGunFSM",          "FireworkFSM",
    "GoalBlobFSM",    "HoverFSM",           "MoverFSM",           "MovingPlatformUserFSM",
    "RandomColorFSM", "StickArrowFSM",      "TooltipFSM"};
} // namespace

const std::vector<SBehaviorKind>& GetBuiltBehaviorKinds()
{
    // Filled on the first call and kept until the program ends, so the returned reference stays
    // valid. It stores function addresses only; no machine is built here.
    static const std::vector<SBehaviorKind> kinds = {
        {"AutoOrientFSM", &AutoOrientFSM::GetInstance, &AutoOrientFSM::CreateClientData},
        {"ConstantEmitterFSM", &ConstantEmitterFSM::GetInstance,
         &ConstantEmitterFSM::CreateClientData},
        {"ConstantRotatorFSM", &ConstantRotatorFSM::GetInstance,
         &ConstantRotatorFSM::CreateClientData},
        {"CreditsCrawlFSM", &CreditsCrawlFSM::GetInstance, &CreditsCrawlFSM::CreateClientData},
        {"DripFSM", &DripFSM::GetInstance, &DripFSM::CreateClientData},
        {"EmitterFSM", &EmitterFSM::GetInstance, &EmitterFSM::CreateClientData},
        {"FPSGunFSM", &FPSGunFSM::GetInstance, &FPSGunFSM::CreateClientData},
        {"FireworkFSM", &FireworkFSM::GetInstance, &FireworkFSM::CreateClientData},
        {"GoalBlobFSM", &GoalBlobFSM::GetInstance, &GoalBlobFSM::CreateClientData},
        {"HoverFSM", &HoverFSM::GetInstance, &HoverFSM::CreateClientData},
        {"MoverFSM", &MoverFSM::GetInstance, &MoverFSM::CreateClientData},
        {"MovingPlatformUserFSM", &MovingPlatformUserFSM::GetInstance,
         &MovingPlatformUserFSM::CreateClientData},
        {"RandomColorFSM", &RandomColorFSM::GetInstance, &RandomColorFSM::CreateClientData},
        {"StickArrowFSM", &StickArrowFSM::GetInstance, &StickArrowFSM::CreateClientData},
        {"TooltipFSM", &TooltipFSM::GetInstance, &TooltipFSM::CreateClientData},
    };
    return kinds;
}

bool IsKnownBehaviorKind(const std::string& name)
{
    // The std::string on one side makes this compare the text, not the pointers.
    return std::find(kKindNames.begin(), kKindNames.end(), name) != kKindNames.end();
}
} // namespace NAI
