#pragma once

#include <string>
#include <string_view>

namespace iot {

// The ODBC connection string for the platform's SQL Server driver, derived from the
// provider-style string of BuildConnectionString: server (host, host\instance, host,port; "." is
// this machine), catalogue, Windows or SQL Server authentication, user and password. Values that
// need it go in braces with "}" doubled. On Windows the driver is the best one installed.
std::string OdbcConnectionStringFrom(std::string_view providerString);

// What a provider-style string reaches, as a message about the connection names it: never the
// password.
struct TConnectionPlace {
    std::string server;
    bool windowsLogin = false;
    std::string user;      // the SQL Server login
    std::string database;  // empty: the login's own default
};
TConnectionPlace PlaceOf(std::string_view providerString);

// The same for FreeTDS, and for the Windows SQL Server driver called `driver`.
std::string FreeTdsConnectionString(std::string_view providerString);
std::string WindowsConnectionString(std::string_view providerString, std::string_view driver);

}  // namespace iot
