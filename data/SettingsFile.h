#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace iot {

// An INI file read and written the way Windows' profile functions do it: section and key names
// without regard to case, blanks around names and values ignored, and a write that changes only
// its own line (or adds one) and keeps every other byte. Its encoding is SettingsEncodingOf its
// bytes. A write keeps the file's encoding and replaces the file durably (see
// ReplaceFileDurably).
class TSettingsFile {
public:
    // The file need not exist: reads then give their defaults, and the first write creates it.
    explicit TSettingsFile(std::filesystem::path path);

    const std::filesystem::path& Path() const { return FPath; }
    bool Exists() const;

    std::string ReadString(std::string_view section, std::string_view key,
                           std::string_view defaultValue) const;

    // The file has a section of that name, empty or not.
    bool HasSection(std::string_view section) const;

    // False when the file cannot be written, or its encoding cannot hold the value; the file is
    // then left as it was.
    bool WriteString(std::string_view section, std::string_view key, std::string_view value);

private:
    std::filesystem::path FPath;
};

// How the bytes of a settings file are read. The UTF-16 LE byte-order mark, as Windows writes
// it, means UTF-16; bytes that are no valid UTF-8 are code page 1256; valid UTF-8 behind its
// byte-order mark is UTF-8. Without a mark the file was written by hand: the program itself
// writes only ASCII, which every encoding reads alike. Code page 1256 text, as Windows' own
// editors and profile functions write it, is often valid UTF-8 too when it is short ("سگ" is D3
// 90, which UTF-8 reads as U+04D0), and so read it spells letters of other scripts. So such a
// file is UTF-8 only when every character beyond ASCII it spells is one a Persian text holds (of
// the Arabic script, a joiner or direction mark, or Latin-1), and code page 1256 otherwise.
enum class TSettingsEncoding { Utf8, Utf8Bom, Cp1256, Utf16Le };
TSettingsEncoding SettingsEncodingOf(std::string_view bytes);

// The rules of TSettingsFile on the bytes of a file, without the file: the value of a key, and
// the bytes with a key set (nothing when the file's encoding cannot hold the value, or it cannot
// be written as one line).
std::optional<std::string> IniValue(std::string_view bytes, std::string_view section,
                                    std::string_view key);
bool IniHasSection(std::string_view bytes, std::string_view section);
std::optional<std::string> IniWithValue(std::string_view bytes, std::string_view section,
                                        std::string_view key, std::string_view value);

// The file called `name` in `directory`, whatever the case of its name on disk; when none is
// there, `directory / name` itself.
std::filesystem::path FindFileIgnoringCase(const std::filesystem::path& directory,
                                           std::string_view name);

// The settings file of the program, next to the executable; a new one is created as InitPrg.ini.
inline constexpr char kSettingsFileName[] = "InitPrg.ini";
std::filesystem::path SettingsFilePath(const std::filesystem::path& directory);

}  // namespace iot
