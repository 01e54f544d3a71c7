/*
 * Picks an ODBC driver for SQL Server by its name alone. InstalledOdbcDrivers collects the names
 * from the driver manager, ChooseSqlServerDriver ranks such a list by the number DriverVersion
 * reads out of each name, and EncryptsByDefault applies the same reading to a single name. No
 * state is kept between calls.
 */
#include "data/SqlServerDriver.h"

#include "data/OdbcSession.h"
#include "data/TextUtil.h"

#include <sqlext.h>

#include <algorithm>
#include <cstdint>
#include <optional>

namespace iot {
namespace {

constexpr std::string_view kNativeClient = "SQL Server Native Client 11.0";

// NN of "ODBC Driver NN for SQL Server".
std::optional<int> DriverVersion(std::string_view driver) {
    constexpr std::string_view kPrefix = "ODBC DRIVER ";
    constexpr std::string_view kSuffix = " FOR SQL SERVER";
    const std::string name = UpperAscii(driver);
    // "ODBC Driver for SQL Server" has 26 characters, prefix and suffix together 27: they would
    // share a blank, and the subtraction below would wrap. The length test turns such a name away
    // and leaves at least one character for the number.
    if (name.size() <= kPrefix.size() + kSuffix.size() || !name.starts_with(kPrefix) ||
        !name.ends_with(kSuffix))
        return std::nullopt;
    const std::string_view digits = std::string_view(name).substr(
        kPrefix.size(), name.size() - kPrefix.size() - kSuffix.size());
    // Four digits at most keep std::stoi within the range of int.
    if (digits.size() > 4 ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    return std::stoi(std::string(digits));
}

}  // namespace

std::string ChooseSqlServerDriver(const std::vector<std::string>& installed) {
    const std::string* newest = nullptr;
    int newestVersion = -1;
    bool hasNativeClient = false;
    for (const auto& driver : installed) {
        // Versions compare as numbers, so 9 ranks below 17. Of two equal versions the one listed
        // first stays.
        if (const auto version = DriverVersion(driver); version && *version > newestVersion) {
            newest = &driver;
            newestVersion = *version;
        }
        hasNativeClient = hasNativeClient || SameIgnoringCase(driver, kNativeClient);
    }
    if (newest) return *newest;
    if (hasNativeClient) return std::string(kNativeClient);
    return kInboxSqlServerDriver;
}

bool EncryptsByDefault(std::string_view driver) {
    const auto version = DriverVersion(driver);
    // A name without a version, such as the inbox driver's, gives false.
    return version && *version >= 18;
}

std::vector<std::string> InstalledOdbcDrivers() {
    std::vector<std::string> names;
    TOdbcHandle<SQL_HANDLE_ENV> env;
    if (!env.Allocate(SQL_NULL_HANDLE)) return names;
    // The driver manager refuses to list drivers until the environment has its ODBC version. The
    // number itself travels in the pointer argument.
    SQLSetEnvAttr(env.Get(), SQL_ATTR_ODBC_VERSION,
                  reinterpret_cast<SQLPOINTER>(static_cast<std::uintptr_t>(SQL_OV_ODBC3)), 0);
    constexpr SQLSMALLINT kNameCapacity = 256;
    constexpr SQLSMALLINT kAttributesCapacity = 2048;
    SQLWCHAR name[kNameCapacity];
    SQLWCHAR attributes[kAttributesCapacity];
    for (SQLUSMALLINT direction = SQL_FETCH_FIRST;; direction = SQL_FETCH_NEXT) {
        SQLSMALLINT nameLength = 0;
        SQLSMALLINT attributesLength = 0;
        // The end of the list and an error both stop the loop, and the names read so far are
        // returned.
        if (!SQL_SUCCEEDED(SQLDriversW(env.Get(), direction, name, kNameCapacity, &nameLength,
                                       attributes, kAttributesCapacity, &attributesLength)))
            break;
        // The reported length is that of the full name even when the buffer cut it, so it is held
        // to the 255 characters that fit before the terminator.
        const auto length = std::clamp<SQLSMALLINT>(nameLength, 0, kNameCapacity - 1);
        names.push_back(Utf16ToUtf8(
            std::u16string_view(reinterpret_cast<const char16_t*>(name), std::size_t(length))));
    }
    return names;
}

}  // namespace iot
