#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace iot {

// What begins the marker line of a link's trigger text, after its indent.
inline constexpr std::string_view kLinkMarkerStart = "-- IOTorvisk link:";

// What a link's trigger text is, told from the text alone. The fingerprint is a 64-bit FNV-1a
// hash of the text with its line ends as LF, its marker line left out, every interval put back
// to its placeholder and the blanks at either end trimmed: the same for every database and
// interval the text was installed with, whichever version wrote its marker, and whatever a tool
// that ran a saved file made of its line ends.
struct TLinkReading {
    std::uint64_t fingerprint = 0;
    std::optional<std::int32_t> interval;  // the seconds of its gate; none without a gate
    // Every interval of the text, the gate's and the statement's, is the same: a text the program
    // wrote. A text of which they differ was changed by hand.
    bool oneInterval = true;
};
TLinkReading ReadLinkText(std::string_view text);

// 64-bit FNV-1a of the bytes of `text`.
std::uint64_t Fnv1a64(std::string_view text);

// The fingerprint as the marker line writes it: 16 lower-case hexadecimal digits.
std::string FingerprintText(std::uint64_t fingerprint);

}  // namespace iot
