/*
 * Reduces a trigger's text to a hash and the interval it holds, so that texts differing only in
 * marker, line ends or interval compare equal. ReadLinkText drops the marker, takes the intervals
 * out, trims, and hashes last.
 */
#include "LinkFingerprint.h"

#include "LinkInterval.h"

#include "data/TextUtil.h"

#include <algorithm>

namespace iot {
namespace {

// The text with CR LF as LF and without its first marker line.
std::string WithoutMarker(std::string_view text) {
    std::string lines;
    lines.reserve(text.size());
    bool markerSeen = false;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        // The marker goes together with its line end. A second marker line would stay and count in
        // the hash.
        if (!markerSeen && TrimView(line).starts_with(kLinkMarkerStart)) {
            markerSeen = true;
            continue;
        }
        if (line.ends_with('\r')) line.remove_suffix(1);
        lines.append(line);
        if (end != std::string_view::npos) lines += '\n';
    }
    return lines;
}

}  // namespace

std::uint64_t Fnv1a64(std::string_view text) {
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (const char c : text) {
        // Without the cast, a byte above 0x7f could be sign-extended and change the upper bits of
        // the hash.
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001b3ull;
    }
    return hash;
}

std::string FingerprintText(std::uint64_t fingerprint) {
    constexpr char kDigits[] = "0123456789abcdef";
    std::string text(16, '0');
    // Filled from the last digit back, so leading zeros stay: 0x2f gives "000000000000002f".
    for (auto digit = text.rbegin(); digit != text.rend(); ++digit, fingerprint >>= 4)
        *digit = kDigits[fingerprint & 0xf];
    return text;
}

TLinkReading ReadLinkText(std::string_view text) {
    const TIntervalsTakenOut taken = TakeIntervalsOut(WithoutMarker(text));
    TLinkReading reading;
    reading.fingerprint = Fnv1a64(TrimView(taken.text));
    if (!taken.gate.empty()) reading.interval = taken.gate.front();
    const auto differs = [&](std::int32_t seconds) { return seconds != taken.gate.front(); };
    // Gate 30 with statement 30 is one interval; gate 30 with statement 45 is not, nor is a
    // statement's number without a gate.
    reading.oneInterval =
        taken.gate.empty()
            ? taken.statement.empty()
            : std::none_of(taken.gate.begin(), taken.gate.end(), differs) &&
                  std::none_of(taken.statement.begin(), taken.statement.end(), differs);
    return reading;
}

}  // namespace iot
