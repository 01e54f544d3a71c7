#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace iot {

// A name as a bracketed identifier, "]" doubled, so that no name can change what a batch does.
std::string QuoteName(std::string_view name);

// A text as a Unicode string literal, N'...' with "'" doubled: a name handed to the server as data.
std::string QuoteString(std::string_view text);

// "use [name]": a batch of its own in front of a script.
std::string DatabaseSelectorBatch(std::string_view database);

// The database selector's placeholder of a script, followed by a separator: cut, it is a batch
// of its own that DatabaseSelectorBatch takes the place of.
inline constexpr char kSelectorBatchPlaceholder[] = "1=1\r\nGO";

// "use [name] " CR LF: travels in one batch with what follows it.
std::string DatabaseSelectorLine(std::string_view database);

// `sql` with every `placeholder` replaced, for a query that names its database in several places.
// A replacement that itself holds the placeholder is not replaced again: the search goes on after
// each replacement.
std::string WithEveryPlaceholder(std::string sql, std::string_view placeholder,
                                 std::string_view replacement);

// What stands in each placeholder ("0=0" to "9=9") of a query.
using TPlaceholderFill = std::map<std::string, std::string, std::less<>>;

// Every placeholder of `text` that `fill` knows, in one pass: nothing put in is searched again,
// so a name that holds a placeholder stays as it is.
std::string WithPlaceholders(std::string_view text, const TPlaceholderFill& fill);

}  // namespace iot
