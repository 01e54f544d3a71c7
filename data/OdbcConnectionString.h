#pragma once

#include <string>
#include <string_view>

namespace iot {

// The ODBC connection string for the platform's SQL Server driver, derived from the
// provider-style string of BuildConnectionString: server (host, host\instance, host,port; "." is
// this machine), catalogue, Windows or SQL Server authentication, user and password. Values that
// need it go in braces with "}" doubled. On Windows the driver is the best one installed.
std::string OdbcConnectionStringFrom(std::string_view providerString);

// The same for FreeTDS, and for the Windows SQL Server driver called `driver`.
std::string FreeTdsConnectionString(std::string_view providerString);
std::string WindowsConnectionString(std::string_view providerString, std::string_view driver);

}  // namespace iot
