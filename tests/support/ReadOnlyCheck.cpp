/*
 * Searches a batch for SQL keywords as plain, case-sensitive text, so a keyword inside a comment
 * or a string counts too.
 */
#include "ReadOnlyCheck.h"

namespace iot::test {

std::string ChangeIn(std::string_view batch) {
    constexpr std::string_view kOwnTable = "INSERT INTO @";
    for (const std::string_view change :
         {"INSERT", "UPDATE", "DELETE", "DROP", "USE ", "ALTER", "INTO #", "CREATE"}) {
        for (std::size_t at = batch.find(change); at != std::string_view::npos;
             at = batch.find(change, at + 1)) {
            // Only an INSERT can be excused here; the search then goes on behind it.
            if (batch.substr(at, kOwnTable.size()) != kOwnTable)
                return std::string(batch.substr(at, 60));
        }
    }
    return {};
}

}  // namespace iot::test
