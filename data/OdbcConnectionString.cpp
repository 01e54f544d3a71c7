#include "data/OdbcConnectionString.h"

#include "data/SqlServerDriver.h"
#include "data/TextUtil.h"

#include <map>

namespace iot {
namespace {

using TProperties = std::map<std::string, std::string>;  // keys upper-cased

// Reads "key=value;..." where a value may stand in double quotes with inner quotes doubled.
TProperties ParseProviderString(std::string_view text) {
    TProperties properties;
    std::size_t at = 0;
    while (at < text.size()) {
        const auto equals = text.find('=', at);
        if (equals == std::string_view::npos) break;
        const std::string key = UpperAscii(Trim(text.substr(at, equals - at)));
        at = equals + 1;
        std::string value;
        if (at < text.size() && text[at] == '"') {
            for (++at; at < text.size(); ++at) {
                if (text[at] == '"' && (at + 1 == text.size() || text[at + 1] != '"')) break;
                if (text[at] == '"') ++at;
                value += text[at];
            }
            at = text.find(';', at);
        } else {
            const auto end = text.find(';', at);
            value = text.substr(at, end == std::string_view::npos ? end : end - at);
            at = end;
        }
        properties[key] = std::move(value);
        if (at == std::string_view::npos) break;
        ++at;
    }
    return properties;
}

// Braces only where the driver would misread the value otherwise. A "}" alone does not call for
// them: inside braces it must be doubled, and FreeTDS 1.3 does not undo the doubling, while every
// driver reads an unbraced value literally up to the next ";".
std::string OdbcValue(const std::string& value) {
    const bool needsBraces =
        value.find(';') != std::string::npos ||
        (!value.empty() &&
         (value.front() == '{' || IsBlankChar(value.front()) || IsBlankChar(value.back())));
    if (!needsBraces) return value;
    std::string braced = "{";
    for (const char c : value) {
        braced += c;
        if (c == '}') braced += '}';
    }
    return braced + "}";
}

std::string Lookup(const TProperties& properties, const char* key) {
    const auto found = properties.find(key);
    return found == properties.end() ? std::string() : found->second;
}

void Append(std::string& odbc, const char* key, const std::string& value) {
    // Every pair ends with ";": FreeTDS 1.3 keeps the closing brace of a braced value that ends
    // the string.
    odbc += key;
    odbc += '=';
    odbc += OdbcValue(value);
    odbc += ';';
}

// "." and "(local)" name this machine, also before "\instance" or ",port". The port goes as a
// key of its own: some servers cannot read the login that FreeTDS sends for "host,port". A port
// wins over an instance, as with the Windows drivers; FreeTDS would ask the server's browser for
// an instance called "instance,port".
void AppendFreeTdsServer(std::string& odbc, const std::string& server) {
    const auto hostEnd = server.find_first_of("\\,");
    std::string host = server.substr(0, hostEnd);
    if (host == "." || UpperAscii(host) == "(LOCAL)" || host.empty()) host = "localhost";
    if (const auto comma = server.find(','); comma != std::string::npos) {
        Append(odbc, "Server", host);
        Append(odbc, "Port", Trim(std::string_view(server).substr(comma + 1)));
        return;
    }
    Append(odbc, "Server", host + (hostEnd == std::string::npos ? "" : server.substr(hostEnd)));
}

bool IsWindowsLogin(const TProperties& properties) {
    return UpperAscii(Lookup(properties, "INTEGRATED SECURITY")) == "SSPI";
}

// Catalogue and login, the same for every driver.
std::string WithLogin(std::string odbc, const TProperties& properties) {
    Append(odbc, "Database", Lookup(properties, "INITIAL CATALOG"));
    if (IsWindowsLogin(properties)) {
        Append(odbc, "Trusted_Connection", "Yes");
        return odbc;
    }
    Append(odbc, "UID", Lookup(properties, "USER ID"));
    if (properties.count("PASSWORD")) Append(odbc, "PWD", Lookup(properties, "PASSWORD"));
    return odbc;
}

}  // namespace

TConnectionPlace PlaceOf(std::string_view providerString) {
    const TProperties properties = ParseProviderString(providerString);
    const bool windowsLogin = IsWindowsLogin(properties);
    return {Lookup(properties, "DATA SOURCE"), windowsLogin,
            windowsLogin ? std::string() : Lookup(properties, "USER ID"),
            Lookup(properties, "INITIAL CATALOG")};
}

std::string FreeTdsConnectionString(std::string_view providerString) {
    const TProperties properties = ParseProviderString(providerString);
    std::string odbc = "Driver={FreeTDS};";
    AppendFreeTdsServer(odbc, Lookup(properties, "DATA SOURCE"));
    // Without an explicit protocol version the driver may probe a silent server for minutes.
    Append(odbc, "TDS_Version", "7.2");
    return WithLogin(std::move(odbc), properties);
}

std::string WindowsConnectionString(std::string_view providerString, std::string_view driver) {
    const TProperties properties = ParseProviderString(providerString);
    std::string odbc = "Driver={" + std::string(driver) + "};";
    Append(odbc, "Server", Lookup(properties, "DATA SOURCE"));
    // The sites' own servers mostly have no certificate a client can check (SQL Server makes a
    // self-signed one) and some are too old for the encryption the newer drivers insist on. The
    // newer drivers therefore connect as the older ones and the inbox driver do: the login, and
    // with it the password, encrypted (every server since 2005 can), the data only where the
    // server demands it.
    if (EncryptsByDefault(driver)) Append(odbc, "Encrypt", "Optional");
    return WithLogin(std::move(odbc), properties);
}

std::string OdbcConnectionStringFrom(std::string_view providerString) {
#ifdef _WIN32
    static const std::string driver = ChooseSqlServerDriver(InstalledOdbcDrivers());
    return WindowsConnectionString(providerString, driver);
#else
    return FreeTdsConnectionString(providerString);
#endif
}

}  // namespace iot
