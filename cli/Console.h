#pragma once

#include <string>
#include <vector>

namespace iot::cli {

// A window program has no console of its own: its output goes to the console it was started
// from, where there is one and the output is not redirected, and is written there in UTF-8.
// Nothing to do elsewhere.
void AttachToParentConsole();

// The program's arguments, its name first, in UTF-8 whatever the system's code page.
std::vector<std::string> ArgumentsInUtf8(int argc, char* argv[]);

}  // namespace iot::cli
