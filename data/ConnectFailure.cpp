#include "data/ConnectFailure.h"

#include "data/TextUtil.h"
#include "data/Texts.h"

#include <algorithm>
#include <functional>

namespace iot {
namespace {

// The server's numbers for a database the login cannot open, and for a refused login.
constexpr long kCannotOpenDatabase = 4060;
constexpr long kLoginFailed = 18456;

bool Any(const std::vector<TDriverRecord>& records,
         const std::function<bool(const TDriverRecord&)>& test) {
    return std::any_of(records.begin(), records.end(), test);
}

}  // namespace

TConnectReason ConnectReasonOf(const std::vector<TDriverRecord>& records) {
    // A database the login cannot open fails the login too: it is the one the user must mend.
    if (Any(records, [](const auto& r) { return r.native == kCannotOpenDatabase; }))
        return TConnectReason::kDatabaseRefused;
    if (Any(records, [](const auto& r) { return r.native == kLoginFailed || r.state == "28000"; }))
        return TConnectReason::kLoginRefused;
    if (Any(records, [](const auto& r) { return r.state.starts_with("HYT"); }))
        return TConnectReason::kTimedOut;
    if (Any(records, [](const auto& r) { return r.state == "IM002" || r.state == "IM003"; }))
        return TConnectReason::kNoDriver;
    if (Any(records, [](const auto& r) { return r.state.starts_with("08"); }))
        return TConnectReason::kServerNotFound;
    return TConnectReason::kOther;
}

std::string DescribeConnectFailure(const TConnectionPlace& place, const TConnectFailure& failure) {
    std::string text = texts::kCannotConnect;
    const auto part = [&](std::string added) { text += texts::kPartSeparator + std::move(added); };
    part(WithArguments(texts::kPlaceServer, {place.server}));
    part(place.windowsLogin ? std::string(texts::kPlaceWindowsLogin)
                            : WithArguments(texts::kPlaceSqlLogin, {place.user}));
    if (!IsBlank(place.database)) part(WithArguments(texts::kPlaceDatabase, {place.database}));
    part(WithArguments(texts::kConnectReason,
                       {texts::kConnectReasons[static_cast<int>(failure.reason)]}));
    if (!IsBlank(failure.driverText)) part(WithArguments(texts::kDriverSaid, {failure.driverText}));
    return text;
}

std::vector<std::string> PartsOfLine(std::string_view line) {
    const std::string_view separator = texts::kPartSeparator;
    if (!line.starts_with(std::string(texts::kCannotConnect) + std::string(separator)))
        return {std::string(line)};
    std::vector<std::string> parts;
    for (std::size_t at = 0;;) {
        const std::size_t end = line.find(separator, at);
        parts.emplace_back(line.substr(at, end == std::string_view::npos ? end : end - at));
        if (end == std::string_view::npos) return parts;
        at = end + separator.size();
    }
}

}  // namespace iot
