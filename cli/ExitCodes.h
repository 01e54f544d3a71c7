#pragma once

namespace iot::cli {

// What a script that runs the program reads from its exit code.
inline constexpr int kExitOk = 0;
// A link is missing or disabled, no link is installed, a catalog or a read failed, the check
// finds something missing, or the command line asks for what cannot be done.
inline constexpr int kExitProblem = 1;
// The command could not start its work: the server cannot be reached, the settings file is
// missing or does not say how to connect, or an argument is no UTF-8 text.
inline constexpr int kExitUnreachable = 2;

}  // namespace iot::cli
