#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace iot {

// The driver that every Windows installation has.
inline constexpr char kInboxSqlServerDriver[] = "SQL Server";

// The best of the SQL Server drivers among `installed` (names as the driver manager lists them):
// the newest "ODBC Driver NN for SQL Server", then "SQL Server Native Client 11.0", then the
// inbox driver, which is taken when none of them is listed.
std::string ChooseSqlServerDriver(const std::vector<std::string>& installed);

// From version 18 on, the driver encrypts every connection and checks the server's certificate
// unless the connection string says otherwise.
bool EncryptsByDefault(std::string_view driver);

// The names of the ODBC drivers the driver manager knows.
std::vector<std::string> InstalledOdbcDrivers();

}  // namespace iot
