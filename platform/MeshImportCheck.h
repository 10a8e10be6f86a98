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
// refuses the faults already known; a child survives every fault, known or not. The children
// fork from the game's helper process when it runs (HelperProcess.h), else from the caller.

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

// How many child imports ran so far (for tests: a second check of the same content runs
// none).
int MeshImportChecksRun();

// What a child's import came to, besides its wait status.
inline constexpr int kStatusTimedOut = -1;
inline constexpr int kStatusNoChild = -2;
// Imports the file in a child of the calling process and waits for it (killed after the
// time allowed): the child's wait status, or kStatusTimedOut / kStatusNoChild. The helper
// process (HelperProcess.h) runs this for the game.
int ImportInNewChild(const std::string& file, unsigned flags);
} // namespace NPlatform
