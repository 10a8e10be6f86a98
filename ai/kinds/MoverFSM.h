#pragma once
// "MoverFSM": carries an object (a moving platform) along a path of waypoints from the level
// file: it travels to each waypoint in the waypoint's time, waits there for its pause, and
// goes on to the waypoint the current one names as next, playing the waypoints' depart,
// looping and arrive sounds. The mover's clock is the time the physics step simulated, so it
// runs exactly with the motion the step applies and stands still while the game is paused.
//
// Parameters: one "Path" child per waypoint, in order, each with "Position" (vector),
// "Time", "Pause", "Next" and the optional "ArriveSound", "DepartSound", "LoopingSound"
// (file name as text, attribute "volume").

#include "ai/StateMachine.h"
#include "core/NMathTypes.h"

#include <memory>
#include <string>
#include <vector>

class TiXmlElement;

namespace NObject
{
class CGameObject;
}

namespace NAI::NStateMachine
{
// One point of a path; also kept and written back by the editor.
struct MoverWaypoint
{
    NMath::Vector3 Position;
    float Time = 0.0f;
    float Pause = 0.0f;
    int Next = 0;
    std::string ArriveSound;
    float ArriveVolume = 1.0f;
    std::string DepartSound;
    float DepartVolume = 1.0f;
    std::string LoopingSound;
    float LoopingVolume = 1.0f;
};

// Reads every "Path" child into the path (emptied first). A sound element is taken only
// with a text; without a "volume" it plays at 1.
void ReadMoverPath(const TiXmlElement& element, std::vector<MoverWaypoint>& path);
// Whether the path can be travelled: at least one waypoint, every position, time and pause
// a finite number, and every "Next" naming one of them. Logs why not, with `who`.
bool CheckMoverPath(const std::vector<MoverWaypoint>& path, const std::string& who);

struct MoverFSMClientData
{
    NObject::CGameObject* Owner = nullptr;
    MoverWaypoint Current;
    std::vector<MoverWaypoint> Path;
    float Elapsed = 0.0f;
};

class MoverFSM
{
public:
    using ClientData = SharedClientData<MoverFSMClientData>;

    static IStateMachine* GetInstance();
    // Null (logged) for a mover without a path or with a "Next" outside it: it would have
    // nowhere to go. Otherwise readies the owner: a sound component, a motion component, mass
    // 0 (nothing pushes it) and collision shapes that follow and sweep every move.
    static std::unique_ptr<BaseClientData> CreateClientData(NObject::CGameObject& owner,
                                                            const TiXmlElement* element);

    // The velocity that reaches the waypoint on schedule; a move with no time left snaps
    // onto the waypoint instead (a zero time would send an infinite velocity to physics).
    static void MoveEnter(MoverFSMClientData& data);
    static void AddElapsed(MoverFSMClientData& data);
    static bool MoveDone(const MoverFSMClientData& data);
    // Stops, snaps onto the waypoint, stops the move's looping sounds (the ambient sound
    // goes on) and plays the arrive sound.
    static void MoveExit(MoverFSMClientData& data);
    static void PauseEnter(MoverFSMClientData& data);
    static bool PauseDone(const MoverFSMClientData& data);
    static void PauseExit(MoverFSMClientData& data);
};
} // namespace NAI::NStateMachine
