#pragma once

#include "data/Connection.h"

#include <string>
#include <string_view>

namespace iot::test {

// What the real-server suite and the transfer bench start from, on a disposable server only.

// Drops and creates the databases Meldane, Quilbet, BioStar, Orlest and Elmosanat, and gives both
// products stand-ins of their functions: a five-character "HH:MM" and a date "yyyy/mm/dd".
std::string FreshDatabases();

// Stand-ins for the products' own functions, to be created in a product's database: a
// five-character "HH:MM" and a date text that changes at midnight.
extern const char kProductFunctions[];

// Drops and creates the tables of every database, with a few persons and device users.
extern const char kFreshTables[];
// The Elm-o-Sanat staging table as its link makes it (the fresh tables leave it out), for the
// device software to write into.
extern const char kStagingTable[];

// Runs each batch of `script`; what the server said about the first failing one, or empty.
std::string RunBatches(TConnection& connection, std::string_view script);

// The environment variable that names the settings file ([DataBase]) of a disposable server.
inline constexpr char kRealServerIni[] = "IOTORVISK_TEST_INI";

// The one connection of a run on that server, connected on first use and given fresh databases.
// `failure` says why the server cannot be used; it is empty when it can.
struct TRealServer {
    TConnection connection;
    std::string failure;
};
TRealServer& RealServer();

// Microsoft's own server, as its @@VERSION says, rather than another engine that runs T-SQL.
bool IsSqlServer(TConnection& connection);

}  // namespace iot::test
