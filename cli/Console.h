#pragma once

#include <string>
#include <vector>

namespace iot::cli {

// A window program has no console of its own: its output goes to the console it was started
// from, where there is one and the output is not redirected, and is written there in UTF-8.
// Nothing to do elsewhere.
void AttachToParentConsole();

// A pipe or socket that its reader closed makes a write fail, where it would otherwise end the
// program at once: a command then notices it and ends its current step whole. Windows has no
// such signal: there the write fails anyway.
void KeepRunningWhenOutputCloses();

// The program's arguments, its name first, in UTF-8 whatever the system's code page.
std::vector<std::string> ArgumentsInUtf8(int argc, char* argv[]);

}  // namespace iot::cli
