#pragma once
// Runs the game from a parsed command line: loads the data, opens the window (or runs headless),
// drives the frame loop and reports how it ended.
#include "app/Options.h"

namespace tr {

/// Returns the process exit status.
int runApp(const Options& options);

} // namespace tr
