#pragma once

#include "Connection.h"

namespace iot {

// The data module: owns the program's one connection, closed until someone opens it.
class TDMMain {
public:
    TConnection IODB;
};

}  // namespace iot
