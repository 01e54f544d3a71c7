#pragma once

#include "ScriptCatalogue.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace iot {

enum class TNeedKind { kDatabase, kTable, kColumn, kFunction };

// One object that a link's trigger or a transfer uses: without it every punch is refused once the
// trigger is in place, or the transfer stops part-way.
struct TNeed {
    TNeedKind kind;
    std::string database;
    std::string object;  // the table or the function; empty for a database
    std::string column;  // empty but for a column
};

// What `id` uses of the server when it runs in `deviceDatabase`: the databases first, then each
// table with its columns, then the functions. Empty for a script that is neither a link nor a
// transfer.
std::vector<TNeed> NeedsOf(TScriptId id, std::string_view deviceDatabase);

// "Meldane", "Meldane.dbo.tbl_IO", "Meldane.dbo.tbl_IO.xTime": the name the user reads.
std::string FullName(const TNeed& need);

// The product's attendance table that a link reads for every punch, the person's rows of one date
// found by `personColumn` and `xDate`.
struct TAttendanceTable {
    std::string database;
    std::string table;
    std::string personColumn;
};

// The table that link `id` reads when it runs in `deviceDatabase`; none for a link that reads no
// attendance rows (the buffet) and for a script that is no link.
std::optional<TAttendanceTable> AttendanceTableOf(TScriptId id, std::string_view deviceDatabase);

// "Meldane.dbo.tbl_IO".
std::string FullName(const TAttendanceTable& table);

}  // namespace iot
