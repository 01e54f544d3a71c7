#pragma once

#include <string>
#include <vector>

namespace iot {

// The device databases the program offers, in the order of the window's list; the first is the
// one chosen at start.
inline const std::vector<std::string>& DeviceDatabases() {
    static const std::vector<std::string> databases{"BioStar", "Meldane", "Quilbet", "Elmosanat",
                                                    "Orlest"};
    return databases;
}

}  // namespace iot
