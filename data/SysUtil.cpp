/*
 * Opens a database connection from the settings file and fills placeholders in SQL text.
 * ConnectFromIni reads the keys of one section, BuildConnectionString turns them into an OLE DB
 * connection string, quoting values where needed, and the connection is opened with the result.
 * The replace functions change the caller's text in place; ReplaceInBatches only finds the batch
 * and leaves the change to ReplaceInQuerySql.
 */
#include "data/SysUtil.h"

#include "data/TextUtil.h"

namespace iot {

namespace {

constexpr std::string_view kCommonTail =
    ";Use Procedure for Prepare=1;Auto Translate=True;Packet Size=4096;"
    "Workstation ID=.;Use Encryption for Data=False;Tag with column collation when possible=False";

// A value the provider would read differently from what it is (a password with ";" would even
// end early and let the rest pass as other keywords) goes in double quotes, inner ones doubled.
bool NeedsQuoting(std::string_view value) {
    // front() and back() below need at least one character.
    if (value.empty()) return false;
    const char first = value.front();
    return value.find(';') != std::string_view::npos || IsBlankChar(first) ||
           IsBlankChar(value.back()) || first == '"' || first == '\'' || first == '{';
}

std::string QuotedIfNeeded(std::string_view value) {
    if (!NeedsQuoting(value)) return std::string(value);
    std::string quoted = "\"";
    for (const char c : value) {
        quoted += c;
        // The value a;b"c comes out as "a;b""c".
        if (c == '"') quoted += '"';
    }
    return quoted + '"';
}

constexpr std::string_view kWindowsLogin = "WIN";
constexpr std::string_view kSqlLogin = "SQL";

}  // namespace

// Accepts the same two types, in any case, as BuildConnectionString; a new type has to be added to
// both.
bool KnowsLoginType(std::string_view type) {
    const std::string kind = UpperAscii(type);
    return kind == kWindowsLogin || kind == kSqlLogin;
}

std::string BuildConnectionString(std::string_view server, std::string_view type,
                                  std::string_view user, std::string_view pass,
                                  std::string_view dataBaseName) {
    const std::string kind = UpperAscii(type);
    const std::string target = ";Initial Catalog=" + QuotedIfNeeded(dataBaseName) +
                               ";Data Source=" + QuotedIfNeeded(server);
    // A Windows login ignores user and password and goes without the common tail.
    if (kind == kWindowsLogin)
        return "Provider=SQLOLEDB.1;Integrated Security=SSPI;Persist Security Info=False" + target;
    // An unknown type gives an empty string.
    if (kind != kSqlLogin) return {};
    // With a blank password the Password keyword is left out altogether.
    if (IsBlank(pass))
        return "Provider=SQLOLEDB.1;Persist Security Info=False;User ID=" + QuotedIfNeeded(user) +
               target + std::string(kCommonTail);
    return "Provider=SQLOLEDB.1;Password=" + QuotedIfNeeded(pass) +
           ";Persist Security Info=True;User ID=" + QuotedIfNeeded(user) + target +
           std::string(kCommonTail);
}

bool ConnectFromIni(TConnection& connection, std::string_view section, const TSettingsFile& ini,
                    std::string* error) {
    // Without a file the connection and *error stay untouched, so a caller gets false and no
    // message.
    if (!ini.Exists()) return false;
    const std::string server = ini.ReadString(section, "Server", ".");
    // The old connection is closed before the new settings are tried, so a failed Open does not
    // bring it back.
    connection.Close();
    const std::string pass = ini.ReadString(section, "Pass", "");
    const std::string dataBaseName = ini.ReadString(section, "DataBaseName", "");
    const std::string user = ini.ReadString(section, "User", "sa");
    const std::string type = ini.ReadString(section, "Type", "WIN");
    connection.SetConnectionString(BuildConnectionString(server, type, user, pass, dataBaseName));
    const std::optional<std::string> failure = connection.Open();
    // The caller may pass null for error; the text is written only on failure.
    if (failure && error) *error = *failure;
    return !failure.has_value();
}

void ReplaceInQuerySql(std::string& sql, std::string_view placeholder,
                       std::string_view replacement) {
    // A blank replacement leaves the placeholder standing instead of erasing it.
    if (IsBlank(placeholder) || IsBlank(replacement)) return;
    // Upper-casing ASCII only keeps every byte where it was, so the position fits the text.
    const std::size_t at = UpperAscii(sql).find(placeholder);
    // Only the first occurrence is replaced. The placeholder must come in upper case, because only
    // the text is upper-cased: ":ID" finds ":id", but ":id" finds nothing.
    if (at != std::string::npos) sql.replace(at, placeholder.size(), replacement);
}

void ReplaceInBatches(std::vector<std::string>& batches, std::string_view placeholder,
                      std::string_view replacement) {
    if (IsBlank(placeholder) || IsBlank(replacement)) return;
    for (std::string& batch : batches) {
        // The first batch that holds the placeholder ends the search; later batches keep theirs.
        if (UpperAscii(batch).find(placeholder) != std::string::npos)
            return ReplaceInQuerySql(batch, placeholder, replacement);
    }
}

}  // namespace iot
