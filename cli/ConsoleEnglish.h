#pragma once

#include "links/Status.h"

#include <string>
#include <string_view>
#include <vector>

namespace iot::cli {

// The console speaks English; the core's texts are the window's, in Persian. Each part of a line
// of the core (see PartsOfLine) that is one of its texts, filled in or not, is printed as its
// English equivalent; a server's message or a name stays as it is.
std::string InEnglish(std::string_view coreLine);

// The lines of a command's status as the console prints them under its outcome line, in English:
// the first line, the window's heading, only when it says more than that the command was done or
// failed.
std::vector<std::string> ConsoleLines(const TStatus& status);

// The parts of a line in English, a part each: a failed open's reason, where, and what the
// driver said.
std::vector<std::string> EnglishParts(std::string_view coreLine);

}  // namespace iot::cli
