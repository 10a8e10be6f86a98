#pragma once
// The game's helper: a process forked first thing at start-up, while the game is small and has
// one thread, that does for the game what must not be forked from a process with threads and
// a graphics driver open:
// - the mesh importer's checks (MeshImportCheck.h): forking the running game costs
//   milliseconds a file (its page tables are copied); the helper forks its children cheaply.
// - the blocking error box: SDL shows it on X11 from a forked child, and a child forked from
//   a game whose other threads hold a lock (the allocator's, Xlib's) can hang before showing
//   anything. The helper has no other thread.
// It ends with the game (a parent-death signal) or at StopHelperProcess. Without it (tests,
// tools) each service runs in the calling process as before.

#include <string>

namespace NPlatform
{
// Forks the helper; true when it runs (or already ran).
bool StartHelperProcess();
void StopHelperProcess();
bool IsHelperProcessRunning();

// The wait status of an import check run in a child of the helper (ImportInNewChild there);
// false when there is no helper or it failed (it is then stopped).
bool HelperImportStatus(const std::string& file, unsigned flags, int& status);
// Shows the error box from the helper and returns once it is dismissed; false when there is
// no helper or it could not show the box.
bool HelperShowErrorBox(const std::string& caption, const std::string& text);
} // namespace NPlatform
