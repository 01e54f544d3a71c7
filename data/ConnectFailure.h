#pragma once

#include "data/OdbcConnectionString.h"

#include <string>
#include <string_view>
#include <vector>

namespace iot {

// Why a connection could not be opened, as the user reads it.
enum class TConnectReason {
    kNoDriverManager,
    kNoDriver,
    kServerNotFound,
    kLoginRefused,
    kDatabaseRefused,
    kTimedOut,
    kOther,
};

// One diagnostic record of a failed connect: its SQLSTATE and the server's error number.
struct TDriverRecord {
    std::string state;
    long native = 0;
};

TConnectReason ConnectReasonOf(const std::vector<TDriverRecord>& records);

struct TConnectFailure {
    TConnectReason reason = TConnectReason::kOther;
    std::string driverText;  // what the driver said, without its prefixes; may be empty
};

// A failed open as the user reads it, in one line of parts (texts::kPartSeparator between
// them): that the program cannot connect, the server, the login (Windows, or SQL with its user,
// never the password), the database where one is chosen, the reason, and what the driver said.
std::string DescribeConnectFailure(const TConnectionPlace& place, const TConnectFailure& failure);

// The parts of a line that DescribeConnectFailure made, in order, for a reader that shows them a
// line each; any other line is one part, whatever punctuation it holds.
std::vector<std::string> PartsOfLine(std::string_view line);

}  // namespace iot
