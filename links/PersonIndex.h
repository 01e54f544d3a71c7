#pragma once

#include "InstalledLinks.h"
#include "LinkNeeds.h"
#include "ScriptCatalogue.h"
#include "SetupCommand.h"
#include "Status.h"

#include "data/Connection.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace iot {

// Whether a product's attendance table has an index that a link's read of one person's rows can
// seek, as its database's catalog shows it. Without one, every punch reads the whole table.
struct TPersonIndexFact {
    TAttendanceTable table;
    std::optional<std::string> unreadable;  // what the server said
    bool found = false;                     // the table is there
    std::int64_t rows = 0;
    std::vector<std::string> indexes;  // the enabled indexes that lead with the person column
};

// An index leads with the person column: each punch seeks the person's rows.
bool IsServed(const TPersonIndexFact& fact);

// The name of the index that the program makes, and drops, itself.
std::string PersonIndexName(const TScriptTemplates& templates);

// The program's own index is on the table.
bool HasOwnIndex(const TPersonIndexFact& fact, const TScriptTemplates& templates);

// The read-only batch of the fact of `table`.
std::string PersonIndexRead(const TAttendanceTable& table, const TScriptTemplates& templates);

// Reads the fact from the catalog only: it changes nothing, not even the connection's database.
TPersonIndexFact ReadPersonIndex(const TAttendanceTable& table, const TScriptTemplates& templates,
                                 TConnection& connection);

// The batches that make and drop the program's own index, each in the table's own database, where
// a site's login may own the table; the connection stays there.
std::string PersonIndexCreation(const TAttendanceTable& table, const TScriptTemplates& templates);
std::string PersonIndexRemoval(const TAttendanceTable& table, const TScriptTemplates& templates);

// An index on a large table takes a while to build, and the product's inserts wait for it; one
// that has not ended by then is cancelled, and rolled back by the server, so that the window does
// not wait for ever on a table that some other work keeps locked.
inline constexpr int kPersonIndexTimeoutSeconds = 600;

// Makes the program's index on `table` (or drops it) and says how it went.
TStatus CreatePersonIndex(const TAttendanceTable& table, const TScriptTemplates& templates,
                          TConnection& connection);
TStatus DropPersonIndex(const TAttendanceTable& table, const TScriptTemplates& templates,
                        TConnection& connection);

// The program's own index made, or dropped.
enum class TIndexChange { kCreate, kDrop };

// Sends the batch of `change` on `table` and answers what the server said; another thread may
// cancel it (TConnection::Cancel).
TExecResult ChangePersonIndex(TIndexChange change, const TAttendanceTable& table,
                              const TScriptTemplates& templates, TConnection& connection);

// How `change` ended, as `after`, the table's fact read once its batch had ended, shows it. A
// build that was cancelled or ran out of time may have made the index all the same, so the
// server's answer is said, and then what the catalog shows; the outcome is a success when the
// catalog shows what the change was for. `cancelled`: the user asked for the cancel.
TStatus IndexChangeOutcome(TIndexChange change, const TExecResult& batch, bool cancelled,
                           const TPersonIndexFact& after, const TScriptTemplates& templates);

// What the set-up adds to its success for a table that no index serves: that every punch reads
// the whole table, and where the index can be made. Nothing for a served table, one that is not
// there, or one whose catalog could not be read.
std::optional<std::string> UnservedNote(const TPersonIndexFact& fact);

// The tables the installed links read and the one the chosen link would read, each once, in the
// order they come.
std::vector<TAttendanceTable> AttendanceTablesRead(const std::vector<TDatabaseLinks>& listed,
                                                   const TLinkChoice& choice,
                                                   const TScriptTemplates& templates);

}  // namespace iot
