#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace iot {

// A blank or a control character. Compared unsigned, so no byte of a UTF-8 sequence is one.
inline bool IsBlankChar(char c) { return static_cast<unsigned char>(c) <= ' '; }

// Removes every character up to and including the blank from both ends (control characters too).
std::string Trim(std::string_view text);
// The same, as a view into `text`.
std::string_view TrimView(std::string_view text);

// Empty, or only blanks and control characters.
bool IsBlank(std::string_view text);

// Upper-cases ASCII letters only; every other byte (UTF-8 sequences included) stays as it is.
std::string UpperAscii(std::string_view text);

// Names as SQL Server and the profile functions compare them: ASCII letters without regard to
// case, every other byte as it is.
inline bool SameIgnoringCase(std::string_view a, std::string_view b) {
    return UpperAscii(a) == UpperAscii(b);
}

// `text` with "%1" to "%9" replaced by the arguments in their order; a number without an argument
// stays as it is, and an argument's own "%n" is not replaced again.
std::string WithArguments(std::string_view text, std::initializer_list<std::string_view> arguments);

// What begins a text file that says it is UTF-8.
inline constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

bool IsValidUtf8(std::string_view bytes);

// UTF-8 <-> UTF-16 (the ODBC wide API on every platform). Invalid UTF-8 becomes U+FFFD.
std::u16string Utf8ToUtf16(std::string_view text);
std::string Utf16ToUtf8(std::u16string_view text);

}  // namespace iot
