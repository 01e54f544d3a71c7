#include "data/SettingsFile.h"

#include "data/Cp1256.h"
#include "data/FileReplace.h"
#include "data/TextUtil.h"

#include <algorithm>
#include <fstream>
#include <iterator>

namespace iot {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kUtf16LeBom = "\xFF\xFE";

using TEncoding = TSettingsEncoding;

// The file's text in UTF-8, whatever its encoding, line ends as stored. Every encoding is read
// without loss, so that the text encodes back to the very bytes it came from.
struct TContent {
    std::string text;
    TEncoding encoding = TEncoding::Utf8;
    // False for UTF-16 that is not well formed (a lone surrogate, an odd byte): it would not come
    // back byte for byte, so it is read but never rewritten.
    bool writable = true;
};

// One line of the text: it runs from `begin` to `contentEnd`, its line end to `end`.
struct TLine {
    std::size_t begin;
    std::size_t contentEnd;
    std::size_t end;
};

// Where a key lives: the first section of that name and the first line of that key in it.
struct TLocation {
    std::optional<std::size_t> section;
    std::optional<std::size_t> key;
    std::size_t lastEntry = 0;  // the section's last line that is not blank
};

std::u16string Utf16LeUnits(std::string_view bytes) {
    std::u16string units(bytes.size() / 2, u'\0');
    for (std::size_t i = 0; i < units.size(); ++i)
        units[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                         static_cast<unsigned char>(bytes[2 * i + 1]) << 8);
    return units;
}

std::string Utf16LeBytes(std::u16string_view units) {
    std::string bytes;
    bytes.reserve(units.size() * 2);
    for (const char16_t unit : units) {
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    return bytes;
}

// A character of the Arabic script (letters, Persian digits, marks, presentation forms), a
// joiner or direction mark, or a Latin-1 letter or sign.
bool IsOfPersianText(char16_t c) {
    return (c >= 0x00A0 && c <= 0x00FF) || (c >= 0x0600 && c <= 0x06FF) ||
           (c >= 0x200C && c <= 0x200F) || (c >= 0xFB50 && c <= 0xFDFF) ||
           (c >= 0xFE70 && c <= 0xFEFF);
}

bool SpellsPersianText(std::string_view utf8) {
    const std::u16string units = Utf8ToUtf16(utf8);
    return std::all_of(units.begin(), units.end(),
                       [](char16_t c) { return c < 0x80 || IsOfPersianText(c); });
}

TContent Decode(std::string_view bytes) {
    switch (SettingsEncodingOf(bytes)) {
        case TEncoding::Utf16Le: {
            const std::string_view body = bytes.substr(kUtf16LeBom.size());
            const std::u16string units = Utf16LeUnits(body);
            TContent content{Utf16ToUtf8(units), TEncoding::Utf16Le};
            content.writable = body.size() % 2 == 0 && Utf8ToUtf16(content.text) == units;
            return content;
        }
        case TEncoding::Utf8Bom:
            return {std::string(bytes.substr(kUtf8Bom.size())), TEncoding::Utf8Bom};
        case TEncoding::Utf8:
            return {std::string(bytes), TEncoding::Utf8};
        case TEncoding::Cp1256:
            break;
    }
    return {Cp1256ToUtf8(bytes), TEncoding::Cp1256};
}

std::optional<std::string> BytesIn(std::string_view text, TEncoding encoding) {
    switch (encoding) {
        case TEncoding::Utf8:
            return std::string(text);
        case TEncoding::Utf8Bom:
            return std::string(kUtf8Bom) + std::string(text);
        case TEncoding::Utf16Le:
            return std::string(kUtf16LeBom) + Utf16LeBytes(Utf8ToUtf16(text));
        case TEncoding::Cp1256:
            break;
    }
    return Utf8ToCp1256(text);
}

// The bytes of `text` in the file's encoding, or empty when the encoding cannot hold it or the
// bytes would be read back as another text: code-page bytes that would read as Persian UTF-8, or
// UTF-8 that would read as the code page.
std::optional<std::string> Encode(std::string_view text, TEncoding encoding) {
    if (!IsValidUtf8(text)) return std::nullopt;
    std::optional<std::string> bytes = BytesIn(text, encoding);
    if (bytes && Decode(*bytes).text != text) return std::nullopt;
    return bytes;
}

// The file's bytes, empty for a missing file; nothing when it exists but cannot be read: it must
// then not be overwritten.
std::optional<std::string> Load(const fs::path& path) {
    std::error_code error;
    if (!fs::exists(path, error)) return error ? std::nullopt : std::optional<std::string>("");
    // A directory or device in the file's place is no settings file, and reading one throws.
    if (!fs::is_regular_file(path, error)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string bytes(std::istreambuf_iterator<char>(in), {});
    if (in.bad()) return std::nullopt;
    return bytes;
}

std::vector<TLine> SplitLines(const TContent& content) {
    std::vector<TLine> lines;
    const std::string& text = content.text;
    for (std::size_t begin = 0; begin < text.size();) {
        const std::size_t lf = text.find('\n', begin);
        const std::size_t end = lf == std::string::npos ? text.size() : lf + 1;
        std::size_t contentEnd = lf == std::string::npos ? text.size() : lf;
        // Only a line feed ends a line: a lone CR, even at the very end, is part of the text.
        if (lf != std::string::npos && contentEnd > begin && text[contentEnd - 1] == '\r')
            --contentEnd;
        lines.push_back({begin, contentEnd, end});
        begin = end;
    }
    return lines;
}

std::string_view TextOf(const TContent& content, const TLine& line) {
    return std::string_view(content.text).substr(line.begin, line.contentEnd - line.begin);
}

// The name of a "[name]" line.
std::optional<std::string_view> SectionName(std::string_view line) {
    line = TrimView(line);
    if (!line.starts_with('[')) return std::nullopt;
    const std::size_t close = line.rfind(']');
    if (close == std::string_view::npos) return std::nullopt;
    return TrimView(line.substr(1, close - 1));
}

// The key of a "key=value" line; comments (";") and lines without "=" have none.
std::optional<std::string_view> KeyName(std::string_view line) {
    const std::string_view trimmed = TrimView(line);
    const std::size_t equals = line.find('=');
    if (trimmed.starts_with(';') || equals == std::string_view::npos) return std::nullopt;
    return TrimView(line.substr(0, equals));
}

TLocation Locate(const TContent& content, const std::vector<TLine>& lines, std::string_view section,
                 std::string_view key) {
    TLocation location;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string_view text = TextOf(content, lines[i]);
        if (const auto name = SectionName(text)) {
            if (location.section) break;
            if (SameIgnoringCase(*name, section)) location.section = location.lastEntry = i;
            continue;
        }
        if (!location.section) continue;
        if (!IsBlank(text)) location.lastEntry = i;
        const auto name = KeyName(text);
        if (!location.key && name && SameIgnoringCase(*name, key)) location.key = i;
    }
    return location;
}

// Where the value of a key line starts: after "=" and the blanks that follow it.
std::size_t ValueBegin(const TContent& content, const TLine& line) {
    std::size_t at = content.text.find('=', line.begin) + 1;
    while (at < line.contentEnd && IsBlankChar(content.text[at])) ++at;
    return at;
}

// A value in matching quotes reads without them, as Windows reads it.
std::string_view Unquoted(std::string_view value) {
    const bool quoted = value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
                        value.back() == value.front();
    return quoted ? value.substr(1, value.size() - 2) : value;
}

// New lines take the file's own line end; a file without any gets CR LF.
std::string_view LineEndOf(const TContent& content) {
    const std::size_t lf = content.text.find('\n');
    const bool bareLf = lf != std::string::npos && (lf == 0 || content.text[lf - 1] != '\r');
    return bareLf ? "\n" : "\r\n";
}

// Names and values that would change the file's structure cannot be written as one line.
bool FitsOneLine(std::string_view section, std::string_view key, std::string_view value) {
    const auto hasLineEnd = [](std::string_view s) {
        return s.find_first_of("\r\n") != std::string_view::npos;
    };
    const std::string_view trimmedKey = TrimView(key);
    return !hasLineEnd(section) && !hasLineEnd(key) && !hasLineEnd(value) &&
           section.find(']') == std::string_view::npos && !TrimView(section).empty() &&
           !trimmedKey.empty() && key.find('=') == std::string_view::npos &&
           !trimmedKey.starts_with(';') && !trimmedKey.starts_with('[');
}

// The file's text with `value` set.
std::string WithValue(const TContent& content, std::string_view section, std::string_view key,
                      std::string_view value) {
    const std::vector<TLine> lines = SplitLines(content);
    const TLocation location = Locate(content, lines, section, key);
    const std::string_view eol = LineEndOf(content);
    const std::string entry = std::string(key) + "=" + std::string(value);
    std::string text = content.text;
    if (location.key) {
        const TLine& line = lines[*location.key];
        const std::size_t begin = ValueBegin(content, line);
        text.replace(begin, line.contentEnd - begin, value);
    } else if (location.section) {
        const TLine& last = lines[location.lastEntry];
        const bool ended = last.end > last.contentEnd;
        text.insert(last.end, ended ? entry + std::string(eol) : std::string(eol) + entry);
    } else {
        if (!text.empty() && !text.ends_with('\n')) text += eol;
        text += "[" + std::string(section) + "]" + std::string(eol) + entry + std::string(eol);
    }
    return text;
}

// File names are UTF-8 inside the program, whatever the platform's narrow encoding is.
fs::path PathFromUtf8(std::string_view name) {
    return fs::path(std::u8string(name.begin(), name.end()));
}

std::string FileNameAsUtf8(const fs::path& path) {
    const std::u8string name = path.filename().u8string();
    return std::string(name.begin(), name.end());
}

}  // namespace

TSettingsEncoding SettingsEncodingOf(std::string_view bytes) {
    if (bytes.starts_with(kUtf16LeBom)) return TEncoding::Utf16Le;
    if (!IsValidUtf8(bytes)) return TEncoding::Cp1256;
    if (bytes.starts_with(kUtf8Bom)) return TEncoding::Utf8Bom;
    return SpellsPersianText(bytes) ? TEncoding::Utf8 : TEncoding::Cp1256;
}

TSettingsFile::TSettingsFile(fs::path path) : FPath(std::move(path)) {}

bool TSettingsFile::Exists() const {
    std::error_code error;
    return fs::is_regular_file(FPath, error);
}

std::string TSettingsFile::ReadString(std::string_view section, std::string_view key,
                                      std::string_view defaultValue) const {
    const auto bytes = Load(FPath);
    const auto value = bytes ? IniValue(*bytes, section, key) : std::nullopt;
    return value ? *value : std::string(defaultValue);
}

bool TSettingsFile::HasSection(std::string_view section) const {
    const auto bytes = Load(FPath);
    return bytes && IniHasSection(*bytes, section);
}

bool TSettingsFile::WriteString(std::string_view section, std::string_view key,
                                std::string_view value) {
    const auto before = Load(FPath);
    const auto after = before ? IniWithValue(*before, section, key, value) : std::nullopt;
    return after && ReplaceFileDurably(FPath, *after);
}

std::optional<std::string> IniValue(std::string_view bytes, std::string_view section,
                                    std::string_view key) {
    const TContent content = Decode(bytes);
    const std::vector<TLine> lines = SplitLines(content);
    // Blanks around the names count no more than when the key is written.
    const TLocation location = Locate(content, lines, TrimView(section), TrimView(key));
    if (!location.key) return std::nullopt;
    const TLine& line = lines[*location.key];
    const std::size_t begin = ValueBegin(content, line);
    const std::string_view value =
        std::string_view(content.text).substr(begin, line.contentEnd - begin);
    return std::string(Unquoted(TrimView(value)));
}

bool IniHasSection(std::string_view bytes, std::string_view section) {
    const TContent content = Decode(bytes);
    const std::vector<TLine> lines = SplitLines(content);
    return Locate(content, lines, TrimView(section), {}).section.has_value();
}

std::optional<std::string> IniWithValue(std::string_view bytes, std::string_view section,
                                        std::string_view key, std::string_view value) {
    if (!FitsOneLine(section, key, value)) return std::nullopt;
    const TContent content = Decode(bytes);
    if (!content.writable) return std::nullopt;
    return Encode(WithValue(content, TrimView(section), TrimView(key), value), content.encoding);
}

fs::path FindFileIgnoringCase(const fs::path& directory, std::string_view name) {
    const fs::path exact = directory / PathFromUtf8(name);
    const std::string wanted = UpperAscii(name);
    std::vector<fs::path> matches;
    std::error_code error;
    // Listed even when the exact name opens: a file system that ignores case opens any
    // spelling, and the path should carry the one on disk.
    for (fs::directory_iterator it(directory, error), end; !error && it != end;
         it.increment(error)) {
        if (it->path().filename() == exact.filename()) return it->path();
        if (UpperAscii(FileNameAsUtf8(it->path())) == wanted) matches.push_back(it->path());
    }
    // Several spellings can sit side by side on a case-sensitive file system: take one steadily.
    if (matches.empty()) return exact;
    return *std::min_element(matches.begin(), matches.end());
}

fs::path SettingsFilePath(const fs::path& directory) {
    return FindFileIgnoringCase(directory, kSettingsFileName);
}

}  // namespace iot
