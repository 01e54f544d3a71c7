/*
 * Trims, upper-cases and fills in text, and converts between UTF-8 and UTF-16. Decoding goes
 * through DecodeUtf8, one sequence at a time: IsValidUtf8 stops at its first refusal, while
 * Utf8ToUtf16 writes U+FFFD and lets InvalidLength say where to go on. Utf16ToUtf8 is the way back
 * and joins surrogate pairs before it encodes them. Nothing is kept between calls.
 */
#include "data/TextUtil.h"

#include <algorithm>
#include <optional>

namespace iot {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Decodes one strict UTF-8 sequence at the start of `text`: no overlong forms, no surrogates,
// nothing above U+10FFFF. Gives the code point and how many bytes it took; empty when invalid.
struct TDecoded {
    char32_t codePoint;
    std::size_t length;
};

// `text` must not be empty, since its first byte is read at once; both callers test for that in
// their loops.
std::optional<TDecoded> DecodeUtf8(std::string_view text) {
    const auto lead = static_cast<unsigned char>(text[0]);
    if (lead < 0x80) return TDecoded{lead, 1};
    std::size_t length;
    // The smallest code point that needs this length. The bytes C0 80 decode to 0, below 0x80, so
    // that overlong form is refused at the end.
    char32_t minimum;
    char32_t codePoint;
    if ((lead & 0xE0) == 0xC0) {
        length = 2, minimum = 0x80, codePoint = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, minimum = 0x800, codePoint = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, minimum = 0x10000, codePoint = lead & 0x07;
    } else {
        // The bytes 80 to BF can only continue a sequence, and F8 to FF begin none.
        return std::nullopt;
    }
    // Tested before the loop, which would otherwise read past the end of a sequence cut short.
    if (text.size() < length) return std::nullopt;
    for (std::size_t i = 1; i < length; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (!IsContinuation(c)) return std::nullopt;
        codePoint = (codePoint << 6) | (c & 0x3F);
    }
    const bool surrogate = codePoint >= 0xD800 && codePoint <= 0xDFFF;
    if (codePoint < minimum || codePoint > 0x10FFFF || surrogate) return std::nullopt;
    return TDecoded{codePoint, length};
}

// The bytes to skip after an invalid sequence: its lead byte and the continuation bytes that the
// lead announced, so that one broken character gives one U+FFFD.
std::size_t InvalidLength(std::string_view text) {
    const auto lead = static_cast<unsigned char>(text[0]);
    // For E2 82 41 three bytes are announced, but 41 is no continuation: the length is 2 and the
    // "A" is still decoded. The result is at least 1, so the loop in Utf8ToUtf16 moves on each
    // time.
    const std::size_t announced = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    std::size_t length = 1;
    while (length < announced && length < text.size() &&
           IsContinuation(static_cast<unsigned char>(text[length])))
        ++length;
    return length;
}

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

void AppendUtf16(std::u16string& out, char32_t c) {
    if (c < 0x10000) {
        out += static_cast<char16_t>(c);
    } else {
        // What is left fits in 20 bits, ten for each half: U+1F600 leaves F600, which gives D83D
        // and DE00.
        c -= 0x10000;
        out += static_cast<char16_t>(0xD800 | (c >> 10));
        out += static_cast<char16_t>(0xDC00 | (c & 0x3FF));
    }
}

bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

}  // namespace

// Text of blanks alone ends as an empty view. The view is good only while the characters behind
// `text` live.
std::string_view TrimView(std::string_view text) {
    while (!text.empty() && IsBlankChar(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlankChar(text.back())) text.remove_suffix(1);
    return text;
}

std::string Trim(std::string_view text) { return std::string(TrimView(text)); }

bool IsBlank(std::string_view text) { return std::all_of(text.begin(), text.end(), IsBlankChar); }

std::string UpperAscii(std::string_view text) {
    std::string upper(text);
    // The range test does not depend on the locale, and bytes from 80 up fall outside it whether
    // char is signed or not.
    for (char& c : upper)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return upper;
}

std::string WithArguments(std::string_view text,
                          std::initializer_list<std::string_view> arguments) {
    std::string filled;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // One digit is read: with one argument, "%2" stays and "%12" becomes that argument
        // followed by "2". The range tests come before the cast, so the difference is never
        // negative there.
        const bool numbered = text[i] == '%' && i + 1 < text.size() && text[i + 1] >= '1' &&
                              text[i + 1] <= '9' &&
                              static_cast<std::size_t>(text[i + 1] - '1') < arguments.size();
        if (!numbered) {
            filled += text[i];
            continue;
        }
        filled += arguments.begin()[text[i + 1] - '1'];
        ++i;
    }
    return filled;
}

bool IsValidUtf8(std::string_view bytes) {
    while (!bytes.empty()) {
        const auto decoded = DecodeUtf8(bytes);
        if (!decoded) return false;
        bytes.remove_prefix(decoded->length);
    }
    return true;
}

std::u16string Utf8ToUtf16(std::string_view text) {
    std::u16string out;
    // Enough for the whole result: one to three bytes give one unit, four bytes give two, and an
    // invalid sequence gives one.
    out.reserve(text.size());
    while (!text.empty()) {
        const auto decoded = DecodeUtf8(text);
        AppendUtf16(out, decoded ? decoded->codePoint : kReplacement);
        text.remove_prefix(decoded ? decoded->length : InvalidLength(text));
    }
    return out;
}

std::string Utf16ToUtf8(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (IsHighSurrogate(c) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
            // D83D DE00 gives 10000 + (3D << 10) + 200 = 1F600, in hexadecimal.
            AppendUtf8(out, 0x10000 + ((char32_t(c) - 0xD800) << 10) + (text[i + 1] - 0xDC00));
            ++i;
        } else if (IsHighSurrogate(c) || IsLowSurrogate(c)) {
            // A half without its partner; the unit after it is then looked at on its own.
            AppendUtf8(out, kReplacement);
        } else {
            AppendUtf8(out, c);
        }
    }
    return out;
}

}  // namespace iot
