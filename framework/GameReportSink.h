#pragma once
// The game's report sink, which start-up installs (core/ReportHelpers.h): errors go to the
// error log (and through it to the console), console lines to the console, each to stderr
// alone while its receiver is not published; the error box is owned by the game's window
// and not shown without one.

#include "core/ReportHelpers.h"

// The one sink, alive for the whole program.
IReportSink& GameReportSink();
