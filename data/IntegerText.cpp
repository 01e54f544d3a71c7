#include "data/IntegerText.h"

#include "data/TextUtil.h"

#include <limits>

namespace iot {

namespace {

// The value of the digit at the start of `text` and its length in bytes: ASCII, Persian
// (U+06F0 to U+06F9, UTF-8 DB B0..B9) or Arabic-Indic (U+0660 to U+0669, UTF-8 D9 A0..A9).
struct TDigit {
    int value;
    std::size_t length;
};

std::optional<TDigit> DigitAt(std::string_view text) {
    const auto lead = static_cast<unsigned char>(text[0]);
    if (lead >= '0' && lead <= '9') return TDigit{lead - '0', 1};
    if (text.size() < 2) return std::nullopt;
    const auto next = static_cast<unsigned char>(text[1]);
    if (lead == 0xDB && next >= 0xB0 && next <= 0xB9) return TDigit{next - 0xB0, 2};
    if (lead == 0xD9 && next >= 0xA0 && next <= 0xA9) return TDigit{next - 0xA0, 2};
    return std::nullopt;
}

}  // namespace

std::optional<std::int32_t> ParseInteger(std::string_view text) {
    const std::string trimmed = Trim(text);
    std::string_view rest = trimmed;
    const bool negative = !rest.empty() && rest.front() == '-';
    if (!rest.empty() && (rest.front() == '-' || rest.front() == '+')) rest.remove_prefix(1);
    if (rest.empty()) return std::nullopt;

    // The magnitude may reach 2^31 for the most negative value.
    const std::int64_t limit = negative ? -std::int64_t{std::numeric_limits<std::int32_t>::min()}
                                        : std::int64_t{std::numeric_limits<std::int32_t>::max()};
    std::int64_t magnitude = 0;
    while (!rest.empty()) {
        const auto digit = DigitAt(rest);
        if (!digit) return std::nullopt;
        magnitude = magnitude * 10 + digit->value;
        if (magnitude > limit) return std::nullopt;
        rest.remove_prefix(digit->length);
    }
    return static_cast<std::int32_t>(negative ? -magnitude : magnitude);
}

}  // namespace iot
