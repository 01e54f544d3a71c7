#include "data/SettingsFile.h"

#include "data/Cp1256.h"
#include "data/TextUtil.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <random>

namespace iot {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";

enum class TEncoding { Utf8, Cp1256 };

// The file as it is stored, and how to read its bytes.
struct TContent {
    std::string bytes;
    TEncoding encoding = TEncoding::Utf8;
    std::size_t bodyStart = 0;  // after the byte-order mark
};

// One line of the file: its text runs from `begin` to `contentEnd`, its line end to `end`.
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

// Empty when the file exists but cannot be read: it must then not be overwritten.
std::optional<TContent> Load(const fs::path& path) {
    std::error_code error;
    if (!fs::exists(path, error)) return error ? std::nullopt : std::optional<TContent>(TContent{});
    // A directory or device in the file's place is no settings file, and reading one throws.
    if (!fs::is_regular_file(path, error)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    TContent content;
    content.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    if (IsValidUtf8(content.bytes)) {
        if (content.bytes.starts_with(kBom)) content.bodyStart = kBom.size();
    } else {
        content.encoding = TEncoding::Cp1256;
    }
    return content;
}

std::string Decode(std::string_view bytes, TEncoding encoding) {
    return encoding == TEncoding::Cp1256 ? Cp1256ToUtf8(bytes) : std::string(bytes);
}

std::optional<std::string> Encode(std::string_view text, TEncoding encoding) {
    if (encoding == TEncoding::Cp1256) return Utf8ToCp1256(text);
    if (!IsValidUtf8(text)) return std::nullopt;
    return std::string(text);
}

std::vector<TLine> SplitLines(const TContent& content) {
    std::vector<TLine> lines;
    const std::string& bytes = content.bytes;
    for (std::size_t begin = content.bodyStart; begin < bytes.size();) {
        const std::size_t lf = bytes.find('\n', begin);
        const std::size_t end = lf == std::string::npos ? bytes.size() : lf + 1;
        std::size_t contentEnd = lf == std::string::npos ? bytes.size() : lf;
        if (contentEnd > begin && bytes[contentEnd - 1] == '\r') --contentEnd;
        lines.push_back({begin, contentEnd, end});
        begin = end;
    }
    return lines;
}

std::string_view TextOf(const TContent& content, const TLine& line) {
    return std::string_view(content.bytes).substr(line.begin, line.contentEnd - line.begin);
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

bool SameName(std::string_view stored, std::string_view wanted, TEncoding encoding) {
    return UpperAscii(Decode(stored, encoding)) == UpperAscii(wanted);
}

TLocation Locate(const TContent& content, const std::vector<TLine>& lines, std::string_view section,
                 std::string_view key) {
    TLocation location;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string_view text = TextOf(content, lines[i]);
        if (const auto name = SectionName(text)) {
            if (location.section) break;
            if (SameName(*name, section, content.encoding))
                location.section = location.lastEntry = i;
            continue;
        }
        if (!location.section) continue;
        if (!IsBlank(text)) location.lastEntry = i;
        const auto name = KeyName(text);
        if (!location.key && name && SameName(*name, key, content.encoding)) location.key = i;
    }
    return location;
}

// Where the value of a key line starts: after "=" and the blanks that follow it.
std::size_t ValueBegin(const TContent& content, const TLine& line) {
    std::size_t at = content.bytes.find('=', line.begin) + 1;
    while (at < line.contentEnd && IsBlankChar(content.bytes[at])) ++at;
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
    const std::size_t lf = content.bytes.find('\n', content.bodyStart);
    const bool bareLf = lf != std::string::npos && (lf == 0 || content.bytes[lf - 1] != '\r');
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

// The file's bytes with `value` set, or empty when the file's encoding cannot hold it.
std::optional<std::string> WithValue(const TContent& content, std::string_view section,
                                     std::string_view key, std::string_view value) {
    const auto encodedSection = Encode(section, content.encoding);
    const auto encodedKey = Encode(key, content.encoding);
    const auto encodedValue = Encode(value, content.encoding);
    if (!encodedSection || !encodedKey || !encodedValue) return std::nullopt;

    const std::vector<TLine> lines = SplitLines(content);
    const TLocation location = Locate(content, lines, section, key);
    const std::string_view eol = LineEndOf(content);
    const std::string entry = *encodedKey + "=" + *encodedValue;
    std::string bytes = content.bytes;
    if (location.key) {
        const TLine& line = lines[*location.key];
        const std::size_t begin = ValueBegin(content, line);
        bytes.replace(begin, line.contentEnd - begin, *encodedValue);
    } else if (location.section) {
        const TLine& last = lines[location.lastEntry];
        const bool ended = last.end > last.contentEnd;
        bytes.insert(last.end, ended ? entry + std::string(eol) : std::string(eol) + entry);
    } else {
        if (bytes.size() > content.bodyStart && !bytes.ends_with('\n')) bytes += eol;
        bytes += "[" + *encodedSection + "]" + std::string(eol) + entry + std::string(eol);
    }
    // Code-page bytes that happen to form valid UTF-8 would be read back as UTF-8.
    const bool onlyAscii = std::all_of(bytes.begin(), bytes.end(),
                                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (content.encoding == TEncoding::Cp1256 && !onlyAscii && IsValidUtf8(bytes))
        return std::nullopt;
    return bytes;
}

// Writes a temporary file beside the target and renames it over the target, so that a failure
// at any point leaves the old file whole.
bool ReplaceFile(const fs::path& path, const std::string& bytes) {
    std::error_code error;
    // Through a link the file it points to is replaced, not the link.
    const bool link = fs::symlink_status(path, error).type() == fs::file_type::symlink;
    const fs::path target = link ? fs::canonical(path, error) : path;
    if (link && error) return false;
    fs::path temporary = target;
    temporary += "." + std::to_string(std::random_device{}()) + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.close();
        if (!out) {
            fs::remove(temporary, error);
            return false;
        }
    }
    const auto status = fs::status(target, error);
    if (fs::exists(status)) fs::permissions(temporary, status.permissions(), error);
    fs::rename(temporary, target, error);
    if (error) {
        std::error_code ignored;
        fs::remove(temporary, ignored);
        return false;
    }
    return true;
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

TSettingsFile::TSettingsFile(fs::path path) : FPath(std::move(path)) {}

bool TSettingsFile::Exists() const {
    std::error_code error;
    return fs::is_regular_file(FPath, error);
}

std::string TSettingsFile::ReadString(std::string_view section, std::string_view key,
                                      std::string_view defaultValue) const {
    const auto content = Load(FPath);
    if (!content) return std::string(defaultValue);
    const std::vector<TLine> lines = SplitLines(*content);
    const TLocation location = Locate(*content, lines, section, key);
    if (!location.key) return std::string(defaultValue);
    const TLine& line = lines[*location.key];
    const std::size_t begin = ValueBegin(*content, line);
    const std::string_view value =
        std::string_view(content->bytes).substr(begin, line.contentEnd - begin);
    return Decode(Unquoted(TrimView(value)), content->encoding);
}

bool TSettingsFile::WriteString(std::string_view section, std::string_view key,
                                std::string_view value) {
    if (!FitsOneLine(section, key, value)) return false;
    const auto content = Load(FPath);
    if (!content) return false;
    const auto bytes = WithValue(*content, TrimView(section), TrimView(key), value);
    return bytes && ReplaceFile(FPath, *bytes);
}

fs::path FindFileIgnoringCase(const fs::path& directory, std::string_view name) {
    const fs::path exact = directory / PathFromUtf8(name);
    std::error_code error;
    if (fs::exists(exact, error)) return exact;
    const std::string wanted = UpperAscii(name);
    std::vector<fs::path> matches;
    for (fs::directory_iterator it(directory, error), end; !error && it != end;
         it.increment(error)) {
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
