#pragma once
// A guard around the mesh importer (the system's Assimp 5.2.5), which crashes on some
// damaged .x files: a '-' before a Material block of a good text file, a negative vertex
// count. The first import of each file's content runs in a forked child process; a child
// that dies (a signal, a sanitizer's report), hangs or refuses the file gives its verdict to
// the game, which then never imports the file itself. The verdict is kept for the content
// (its size and hash), so each file costs one extra import per run.
//
// Why a child and not a check of the text: the importer's faults are its own and not
// documented, binary and compressed .x files have no text to check, and a text check only
// refuses the faults already known; a child survives every fault, known or not.

#include <filesystem>
#include <string>

namespace NPlatform
{
// What the child gives the importer before it counts as hung.
inline constexpr int kMeshImportCheckSeconds = 20;

enum class EMeshImportVerdict
{
    Importable, // the importer read the file in the child
    Refused,    // the importer returned no scene (its own error follows from the real import)
    Crashed,    // the child died or did not finish: the file must not be imported
};

// The verdict for the file at path (already resolved), with the reason in why for Crashed.
// flags are the importer's post-processing flags.
EMeshImportVerdict CheckMeshImport(const std::filesystem::path& path, unsigned flags,
                                   std::string& why);

// Starts the checker: a process forked now, while this one is small and has one thread,
// that forks the import children from then on (forking a game with its window and graphics
// driver open costs milliseconds a file). Call it first thing at start-up; without it each
// check forks from the calling process. It ends with this process, or at Stop.
bool StartMeshImportChecker();
void StopMeshImportChecker();

// How many child imports ran so far (for tests: a second check of the same content runs
// none).
int MeshImportChecksRun();
} // namespace NPlatform
