// The settings file's writer on any file, in each encoding: a write of one key changes that
// key's line alone (or adds it, with its section), every other line stays byte for byte, every
// other key keeps its value, and the key reads back as written.
//
// Input: a byte choosing the encoding and the names, a byte choosing the value, then the file.
#include "FuzzCheck.h"

#include "data/Cp1256.h"
#include "data/SettingsFile.h"
#include "data/TextUtil.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

namespace iot::fuzz {
namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LeBom = "\xFF\xFE";

constexpr std::array<std::string_view, 4> kSections = {"IO", "DataBase", " io ", "Other"};
constexpr std::array<std::string_view, 4> kKeys = {"Between2Cart", "SoftwareType", " pass", "A"};
// Each reads back exactly as written: no blanks or matching quotes around it.
constexpr std::array<std::string_view, 8> kValues = {
    "60",      "",    "-1",  "\u062B\u0627\u0646\u064A\u0647", "\u06F6\u06F0\u06CC",
    "a=b;\"c", "x y", "\xC7"};  // the last is no UTF-8: never written

enum class TKind { Utf8, Utf8Bom, Cp1256, Utf16Le };

struct TCase {
    std::string file;
    std::string_view section;
    std::string_view key;
    std::string_view value;
};

std::string Utf16LeBytes(std::u16string_view units) {
    std::string bytes(kUtf16LeBom);
    for (const char16_t unit : units) {
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    return bytes;
}

// The body as a file of the chosen kind. `raw` keeps its bytes as they came (a UTF-16 body may
// then be malformed); otherwise the body is read as text and written in that encoding.
std::string FileOf(TKind kind, bool raw, std::string_view body) {
    const std::string text = raw ? std::string(body) : Utf16ToUtf8(Utf8ToUtf16(body));
    switch (kind) {
        case TKind::Utf8:
            return text;
        case TKind::Utf8Bom:
            return std::string(kUtf8Bom) + text;
        case TKind::Cp1256:
            // A first line that no UTF-8 reader takes: the file is read as the code page.
            return "\xC7\r\n" + std::string(body);
        case TKind::Utf16Le:
            break;
    }
    return raw ? std::string(kUtf16LeBom) + std::string(body) : Utf16LeBytes(Utf8ToUtf16(text));
}

std::optional<TCase> CaseOf(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return std::nullopt;
    const std::uint8_t names = data[0];
    const std::string_view body(reinterpret_cast<const char*>(data + 2), size - 2);
    return TCase{FileOf(static_cast<TKind>(names & 3), (names & 4) != 0, body),
                 kSections[(names >> 3) & 3], kKeys[(names >> 5) & 3], kValues[data[1] & 7]};
}

// The file as the reader must see it: its byte-order mark, and its lines as stored (line ends
// included) in the encoding's units.
struct TLines {
    bool utf16 = false;
    std::string_view bom;
    std::vector<std::string> lines;
};

TLines LinesOf(std::string_view bytes) {
    TLines split;
    split.utf16 = bytes.starts_with(kUtf16LeBom);
    split.bom = split.utf16                   ? kUtf16LeBom
                : bytes.starts_with(kUtf8Bom) ? kUtf8Bom
                                              : std::string_view();
    const std::size_t unit = split.utf16 ? 2 : 1;
    std::size_t begin = split.bom.size();
    for (std::size_t at = begin; at + unit <= bytes.size(); at += unit) {
        if (bytes[at] != '\n' || (split.utf16 && bytes[at + 1] != '\0')) continue;
        split.lines.emplace_back(bytes.substr(begin, at + unit - begin));
        begin = at + unit;
    }
    if (begin < bytes.size()) split.lines.emplace_back(bytes.substr(begin));
    return split;
}

// The UTF-16 LE units of stored bytes, without the byte-order mark.
std::u16string UnitsOf(std::string_view bytes) {
    if (bytes.starts_with(kUtf16LeBom)) bytes.remove_prefix(kUtf16LeBom.size());
    std::u16string units;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
        units += static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                       static_cast<unsigned char>(bytes[i + 1]) << 8);
    return units;
}

bool IsWellFormedUtf16(std::string_view bytes) {
    const std::u16string units = UnitsOf(bytes);
    return bytes.size() % 2 == 0 && Utf8ToUtf16(Utf16ToUtf8(units)) == units;
}

// A stored line as UTF-8 text, without its line end.
std::string TextOf(std::string_view line, bool utf16, bool cp1256) {
    std::string text;
    if (utf16) {
        text = Utf16ToUtf8(UnitsOf(line));
    } else {
        text = cp1256 ? Cp1256ToUtf8(line) : std::string(line);
    }
    while (text.ends_with('\n') || text.ends_with('\r')) text.pop_back();
    return text;
}

bool SameName(std::string_view a, std::string_view b) {
    return UpperAscii(Trim(a)) == UpperAscii(Trim(b));
}

struct TKeyName {
    std::string section;
    std::string key;
};

// Every key that stands in a section, found by a reading of the lines of its own.
std::vector<TKeyName> KeysOf(const TLines& split, bool cp1256) {
    std::vector<TKeyName> keys;
    std::optional<std::string> section;
    for (const std::string& line : split.lines) {
        const std::string text = Trim(TextOf(line, split.utf16, cp1256));
        const std::size_t close = text.rfind(']');
        if (text.starts_with('[') && close != std::string::npos) {
            section = text.substr(1, close - 1);
        } else if (const std::size_t equals = text.find('=');
                   section && equals != std::string::npos && !text.starts_with(';')) {
            keys.push_back({*section, text.substr(0, equals)});
        }
    }
    return keys;
}

// `line` is the written key's line, or its section's name.
bool IsWrittenLine(std::string_view line, const TCase& c, bool utf16, bool cp1256) {
    const std::string text = TextOf(line, utf16, cp1256);
    const std::size_t equals = text.find('=');
    if (equals != std::string::npos) return SameName(text.substr(0, equals), c.key);
    return text == "[" + Trim(c.section) + "]";
}

// The lines that differ form one place: one line replaced, or lines added after the common
// start; a last line without a line end may have gained one on the way.
std::optional<std::string> OneChangedPlace(const TLines& before, const TLines& after,
                                           const TCase& c, bool cp1256) {
    const auto& b = before.lines;
    const auto& a = after.lines;
    std::size_t prefix = 0;
    while (prefix < b.size() && prefix < a.size() && b[prefix] == a[prefix]) ++prefix;
    std::size_t suffix = 0;
    while (suffix < b.size() - prefix && suffix < a.size() - prefix &&
           b[b.size() - 1 - suffix] == a[a.size() - 1 - suffix])
        ++suffix;
    std::vector<std::string> gone(b.begin() + prefix, b.end() - suffix);
    std::vector<std::string> added(a.begin() + prefix, a.end() - suffix);
    const auto gainedLineEnd = [&] {
        const std::string& last = gone.front();
        const std::string_view lf = before.utf16 ? std::string_view("\n\0", 2) : "\n";
        const std::string_view crLf = before.utf16 ? std::string_view("\r\0\n\0", 4) : "\r\n";
        return added.front() == last + std::string(lf) || added.front() == last + std::string(crLf);
    };
    if (gone.size() == 1 && prefix + 1 == b.size() && !added.empty() && gainedLineEnd()) {
        gone.clear();
        added.erase(added.begin());
    }
    if (gone.empty() && added.empty()) return std::nullopt;  // it held the value already
    if (gone.size() > 1) return "more than one line changed";
    if (added.empty() || added.size() > 2) return "not one or two lines written";
    if (!gone.empty() &&
        (added.size() != 1 || !IsWrittenLine(gone.front(), c, before.utf16, cp1256)))
        return "a line of another key changed";
    for (const std::string& line : added)
        if (!IsWrittenLine(line, c, before.utf16, cp1256)) return "a line of another key written";
    return std::nullopt;
}

std::optional<std::string> Broken(const TCase& c) {
    const std::optional<std::string> written = IniWithValue(c.file, c.section, c.key, c.value);
    const bool utf16 = c.file.starts_with(kUtf16LeBom);
    const bool cp1256 = SettingsEncodingOf(c.file) == TSettingsEncoding::Cp1256;
    if (!written) {
        // Only the code page lacks letters, and only malformed UTF-16 cannot come back whole.
        const bool mayRefuse =
            !IsValidUtf8(c.value) || cp1256 || (utf16 && !IsWellFormedUtf16(c.file));
        return mayRefuse ? std::nullopt : std::optional<std::string>("a good write was refused");
    }
    if (IniValue(*written, c.section, c.key) != std::string(c.value))
        return "the key does not read back as written";
    const TLines before = LinesOf(c.file);
    const TLines after = LinesOf(*written);
    // Code-page text must not turn into UTF-8; a text left in ASCII reads the same either way.
    const bool ascii = std::all_of(written->begin(), written->end(),
                                   [](char b) { return static_cast<unsigned char>(b) < 0x80; });
    if (after.bom != before.bom ||
        (cp1256 && !ascii && SettingsEncodingOf(*written) != TSettingsEncoding::Cp1256))
        return "the encoding changed";
    if (const auto place = OneChangedPlace(before, after, c, cp1256)) return place;
    for (const TKeyName& other : KeysOf(before, cp1256)) {
        if (SameName(other.key, c.key) && SameName(other.section, c.section)) continue;
        if (IniValue(*written, other.section, other.key) !=
            IniValue(c.file, other.section, other.key))
            return "the value of another key changed";
    }
    return std::nullopt;
}

}  // namespace
}  // namespace iot::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto c = iot::fuzz::CaseOf(data, size);
    if (!c) return 0;
    if (const auto broken = iot::fuzz::Broken(*c)) iot::fuzz::Fail(*broken, data, size);
    return 0;
}
