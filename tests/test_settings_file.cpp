/*
 * Exercises TSettingsFile on real files in a temporary directory, along with the search for the
 * settings file under any spelling of its name. Read cases write a file and ask for one value.
 * Write cases compare the whole file byte for byte, read the value back and check that no second
 * file is left beside it. Refused writes must leave the file unchanged. The tests that drop
 * privileges or limit file sizes do so in a child process, because neither can be undone for the
 * tests that follow.
 */
#include "data/SettingsFile.h"
#include "data/TextUtil.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#ifndef _WIN32
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#endif

namespace iot {
namespace {

namespace fs = std::filesystem;
using test::TTempDir;

// The bytes Windows writes for `utf8` in UTF-16 LE with its byte-order mark; units are added as
// they are, so that a test can put in a lone surrogate.
std::string Utf16Le(std::string_view utf8, std::u16string_view extraUnits = {}) {
    // FF FE is the byte-order mark as it lies in a little-endian file.
    std::string bytes = "\xFF\xFE";
    for (const char16_t unit : Utf8ToUtf16(utf8) + std::u16string(extraUnits)) {
        // The low byte goes first: U+062B becomes 2B 06.
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    return bytes;
}

// The order of the names is whatever the directory gives, so callers compare with a list of one
// name or look at the size alone.
std::vector<std::string> FileNames(const fs::path& directory) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(directory))
        names.push_back(entry.path().filename().string());
    return names;
}

// The file member holds the complete content in the encoding the case is about, so code-page and
// UTF-16 cases spell out bytes that are not UTF-8.
struct TReadCase {
    const char* name;
    std::string file;
    const char* section;
    const char* key;
    std::string expected;  // the default is "<default>"
};

// GoogleTest finds this overload through the type's namespace and prints the case by name; without
// it a failure would show the raw bytes of the struct.
void PrintTo(const TReadCase& c, std::ostream* out) { *out << c.name; }

class ReadStringTest : public testing::TestWithParam<TReadCase> {};

// The default is a text that no case stores, so an empty value (the User key, which gives "") can
// be told from a missing key.
TEST_P(ReadStringTest, ReadsAsWindowsProfileFunctionsDo) {
    const TTempDir dir;
    const TSettingsFile ini(dir.Write("InitPrg.ini", GetParam().file));
    EXPECT_EQ(ini.ReadString(GetParam().section, GetParam().key, "<default>"), GetParam().expected);
}

// In the Pass line only the first equals sign separates key from value, and a semicolon inside a
// value starts no comment: the value is "a=b;c".
const std::string kIni =
    "[DataBase]\r\nServer=SRV\\SQL2005\r\nPass=a=b;c\r\nUser=\r\n\r\n[IO]\r\nBetween2Cart=75\r\n";

// Without a byte-order mark the bytes decide between UTF-8 and code page 1256, and being valid
// UTF-8 is not enough. D3 90 would be U+04D0, a Cyrillic letter, so it is read as the two
// code-page letters U+0633 U+06AF. The C3 BC in "Müller" and the Persian text stay UTF-8. Quotes
// come off only as a matching pair: "x y" loses them, while a lone opening quote remains part of
// the value.
INSTANTIATE_TEST_SUITE_P(
    Table, ReadStringTest,
    testing::Values(
        TReadCase{"Plain", kIni, "DataBase", "Server", "SRV\\SQL2005"},
        TReadCase{"OtherSection", kIni, "IO", "Between2Cart", "75"},
        TReadCase{"ValueWithEquals", kIni, "DataBase", "Pass", "a=b;c"},
        TReadCase{"EmptyValueIsNotMissing", kIni, "DataBase", "User", ""},
        TReadCase{"MissingKey", kIni, "DataBase", "Type", "<default>"},
        TReadCase{"KeyOfAnotherSection", kIni, "IO", "Server", "<default>"},
        TReadCase{"MissingSection", kIni, "Other", "Server", "<default>"},
        TReadCase{"NamesIgnoreCase", kIni, "database", "SERVER", "SRV\\SQL2005"},
        TReadCase{"BareLineFeeds", "[IO]\nSoftwareType=2\n", "IO", "SoftwareType", "2"},
        TReadCase{"NoFinalLineEnd", "[IO]\r\nSoftwareType=2", "IO", "SoftwareType", "2"},
        TReadCase{"BlanksAroundNamesAndValues", "  [ io ]  \r\n\t Between2Cart \t=  45 \t\r\n",
                  "IO", "Between2Cart", "45"},
        TReadCase{"FirstSectionWins", "[IO]\r\nA=1\r\n[X]\r\nA=3\r\n[io]\r\nA=2\r\n", "IO", "A",
                  "1"},
        TReadCase{"FirstKeyWins", "[IO]\r\nA=1\r\na=2\r\n", "IO", "A", "1"},
        TReadCase{"CommentLine", "[IO]\r\n;A=1\r\n  ; A=2\r\n", "IO", "A", "<default>"},
        TReadCase{"LineWithoutEquals", "[IO]\r\nA\r\n", "IO", "A", "<default>"},
        TReadCase{"KeyBeforeAnySection", "A=1\r\n[IO]\r\n", "IO", "A", "<default>"},
        TReadCase{"QuotedValue", "[IO]\r\nA= \"x y\" \r\n", "IO", "A", "x y"},
        TReadCase{"SingleQuotedValue", "[IO]\r\nB='z'\r\n", "IO", "B", "z"},
        TReadCase{"UnbalancedQuote", "[IO]\r\nC=\"w\r\n", "IO", "C", "\"w"},
        TReadCase{"Utf8WithBom", "\xEF\xBB\xBF[IO]\r\nA=\u062B\u0627\u0646\u064A\u0647\r\n", "IO",
                  "A", "\u062B\u0627\u0646\u064A\u0647"},
        TReadCase{"Cp1256", "[IO]\r\nA=\xCB\xC7\xE4\xED\xE5\r\n", "IO", "A",
                  "\u062B\u0627\u0646\u064A\u0647"},
        // Short code-page text can be valid UTF-8 too: read so, it spells another script.
        TReadCase{"Cp1256ThatIsValidUtf8", "[DataBase]\r\nPass=\xD3\x90\r\n", "DataBase", "Pass",
                  "\u0633\u06AF"},
        TReadCase{"Cp1256ThatIsValidUtf8Greek", "[IO]\r\nA=\xCF\x90\r\n", "IO", "A",
                  "\u062F\u06AF"},
        // UTF-8 without a mark, as editors elsewhere write it: Persian yeh, joiner, Latin-1.
        TReadCase{"Utf8WithoutBom",
                  "[IO]\r\nA=\u0645\u06CC\u200C\u062E\u0648\u0627\u0647\u0645\r\n", "IO", "A",
                  "\u0645\u06CC\u200C\u062E\u0648\u0627\u0647\u0645"},
        TReadCase{"Utf8LatinWithoutBom", "[DataBase]\r\nPass=M\u00FCller\r\n", "DataBase", "Pass",
                  "M\u00FCller"},
        TReadCase{"Utf16Le", Utf16Le(kIni), "io", "Between2Cart", "75"},
        TReadCase{"Utf16LePersian", Utf16Le("[IO]\r\nA=\u062B\u0627\u0646\u06CC\u0647\r\n"), "IO",
                  "A", "\u062B\u0627\u0646\u06CC\u0647"},
        TReadCase{"EmptyFile", "", "IO", "A", "<default>"}),
    [](const testing::TestParamInfo<TReadCase>& info) { return info.param.name; });

TEST(SettingsFileTest, MissingFileReadsDefaults) {
    const TTempDir dir;
    // Constructing on a path with no file is allowed; reads then fall back to the caller's
    // default.
    const TSettingsFile ini(dir.Path() / "InitPrg.ini");
    EXPECT_FALSE(ini.Exists());
    EXPECT_EQ(ini.ReadString("IO", "Between2Cart", "-1"), "-1");
}

// Something that is not a file in the settings file's place reads as no file and takes no write.
TEST(SettingsFileTest, DirectoryInTheFilesPlaceReadsDefaultsAndRefusesWrites) {
    const TTempDir dir;
    std::filesystem::create_directory(dir.Path() / "InitPrg.ini");
    TSettingsFile ini(dir.Path() / "InitPrg.ini");
    EXPECT_EQ(ini.ReadString("IO", "Between2Cart", "-1"), "-1");
    EXPECT_FALSE(ini.WriteString("IO", "Between2Cart", "60"));
    // Catches a write that would remove the empty directory to make room for its new file.
    EXPECT_TRUE(std::filesystem::is_directory(dir.Path() / "InitPrg.ini"));
}

// Both before and after are whole files, so a case also fixes the line ends, blanks and encoding
// of the lines that the write must not touch.
struct TWriteCase {
    const char* name;
    std::string before;
    const char* section;
    const char* key;
    std::string value;
    std::string after;
};

void PrintTo(const TWriteCase& c, std::ostream* out) { *out << c.name; }

class WriteStringTest : public testing::TestWithParam<TWriteCase> {};

TEST_P(WriteStringTest, ChangesOnlyItsOwnLine) {
    const TWriteCase& c = GetParam();
    const TTempDir dir;
    const fs::path path = dir.Path() / "InitPrg.ini";
    // NewFile and EmptyFile have the same empty content and differ only here: the first starts
    // with no file at all, the second with a file of zero bytes. The std::string makes this a
    // comparison of text and not of pointers.
    if (c.name != std::string("NewFile")) dir.Write("InitPrg.ini", c.before);
    TSettingsFile ini(path);
    ASSERT_TRUE(ini.WriteString(c.section, c.key, c.value));
    EXPECT_EQ(dir.Read("InitPrg.ini"), c.after);
    // Reading through the same object also shows that it does not go on answering with the value
    // from before the write.
    EXPECT_EQ(ini.ReadString(c.section, c.key, "<default>"), c.value);
    EXPECT_EQ(FileNames(dir.Path()), std::vector<std::string>{"InitPrg.ini"});  // no leftovers
}

// The Pass line has blanks on both sides of its value and a semicolon in it, so a write that
// tidied up lines other than its own would show.
const std::string kDataBase = "[DataBase]\r\nServer=.\r\nPass= a;b \r\nType=SQL\r\n";

// A replaced value keeps everything to its left, but blanks after the old value go: "
// between2cart =  75  " becomes "  between2cart =  60". A new key goes after the section's last
// line that is not blank, so the empty line before the next section stays a separator. Line ends
// follow the file, and CRLF is used where there are none to follow. A key added after an
// unfinished last line leaves the file unfinished too, while a new section ends with a line end.
INSTANTIATE_TEST_SUITE_P(
    Table, WriteStringTest,
    testing::Values(
        TWriteCase{"ReplacesValue", kDataBase + "\r\n[IO]\r\nBetween2Cart=75\r\nSoftwareType=1\r\n",
                   "IO", "Between2Cart", "60",
                   kDataBase + "\r\n[IO]\r\nBetween2Cart=60\r\nSoftwareType=1\r\n"},
        TWriteCase{"KeepsBlanksAndNamesAsWritten", "[io]\n  between2cart =  75  \n; note\n", "IO",
                   "Between2Cart", "60", "[io]\n  between2cart =  60\n; note\n"},
        TWriteCase{"EmptiesValue", "[IO]\r\nA=1\r\n", "IO", "A", "", "[IO]\r\nA=\r\n"},
        TWriteCase{"AddsKeyAtEndOfSection", "[IO]\r\nA=1\r\n\r\n" + kDataBase, "IO", "B", "2",
                   "[IO]\r\nA=1\r\nB=2\r\n\r\n" + kDataBase},
        TWriteCase{"AddsKeyToEmptySection", "[IO]\n[X]\nA=1\n", "IO", "B", "2",
                   "[IO]\nB=2\n[X]\nA=1\n"},
        TWriteCase{"AddsKeyAfterLastLineWithoutLineEnd", "[IO]\nA=1", "IO", "B", "2",
                   "[IO]\nA=1\nB=2"},
        TWriteCase{"AddsSectionWithCrLf", kDataBase, "IO", "SoftwareType", "2",
                   kDataBase + "[IO]\r\nSoftwareType=2\r\n"},
        TWriteCase{"AddsSectionWithLf", "[DataBase]\nServer=.\n", "IO", "A", "1",
                   "[DataBase]\nServer=.\n[IO]\nA=1\n"},
        TWriteCase{"AddsSectionAfterLastLineWithoutLineEnd", "[DataBase]\r\nServer=.", "IO", "A",
                   "1", "[DataBase]\r\nServer=.\r\n[IO]\r\nA=1\r\n"},
        TWriteCase{"NewFile", "", "IO", "Between2Cart", "60", "[IO]\r\nBetween2Cart=60\r\n"},
        TWriteCase{"EmptyFile", "", "IO", "A", "1", "[IO]\r\nA=1\r\n"},
        TWriteCase{"KeepsBom", "\xEF\xBB\xBF[IO]\r\nA=1\r\n", "IO", "A", "\u0627",
                   "\xEF\xBB\xBF[IO]\r\nA=\u0627\r\n"},
        TWriteCase{"KeepsCp1256", "[DataBase]\r\nUser=\xC7\xE1\r\n[IO]\r\nA=1\r\n", "IO", "A",
                   "\u062B\u0627\u0646\u064A\u0647",
                   "[DataBase]\r\nUser=\xC7\xE1\r\n[IO]\r\nA=\xCB\xC7\xE4\xED\xE5\r\n"},
        TWriteCase{"AddsSectionInCp1256", "[DataBase]\r\nUser=\xC7\xE1\r\n", "IO", "A", "\u0627",
                   "[DataBase]\r\nUser=\xC7\xE1\r\n[IO]\r\nA=\xC7\r\n"},
        // UTF-16 holds any character, Persian yeh and digits too.
        TWriteCase{"KeepsUtf16Le", Utf16Le(kDataBase + "[IO]\r\nA=1\r\n"), "IO", "A",
                   "\u06F6\u06CC", Utf16Le(kDataBase + "[IO]\r\nA=\u06F6\u06CC\r\n")},
        TWriteCase{"AddsSectionInUtf16Le", Utf16Le(kDataBase), "IO", "SoftwareType", "2",
                   Utf16Le(kDataBase + "[IO]\r\nSoftwareType=2\r\n")}),
    [](const testing::TestParamInfo<TWriteCase>& info) { return info.param.name; });

// Section and key are the same for each case, IO and A, so only the old content and the refused
// value vary.
struct TRefusedCase {
    const char* name;
    std::string before;
    std::string value;
};

void PrintTo(const TRefusedCase& c, std::ostream* out) { *out << c.name; }

class RefusedWriteTest : public testing::TestWithParam<TRefusedCase> {};

// A value the file cannot hold fails the write and leaves every byte where it was.
TEST_P(RefusedWriteTest, LeavesTheFileAsItWas) {
    const TTempDir dir;
    dir.Write("InitPrg.ini", GetParam().before);
    TSettingsFile ini(dir.Path() / "InitPrg.ini");
    EXPECT_FALSE(ini.WriteString("IO", "A", GetParam().value));
    EXPECT_EQ(dir.Read("InitPrg.ini"), GetParam().before);
    // A refused write must not leave a half-made file in the directory either.
    EXPECT_EQ(FileNames(dir.Path()), std::vector<std::string>{"InitPrg.ini"});
}

// Two cases turn on how the result would be read back. U+0639 U+06AF would be the bytes DA 90,
// which are also UTF-8 for the single Arabic letter U+0690; since they replace the only other byte
// above 7F, nothing would mark the file as code page any more. U+04D0 is D3 90 in UTF-8, which the
// read table above takes for two code-page letters. In the lone surrogate case the damage is in a
// comment line, not in the key being written, and still stops the write.
INSTANTIATE_TEST_SUITE_P(
    Table, RefusedWriteTest,
    testing::Values(
        // Persian yeh and Persian digits have no byte in code page 1256.
        TRefusedCase{"PersianYehInCp1256", "[IO]\r\nUser=\xC7\xE1\r\nA=1\r\n", "\u06CC"},
        TRefusedCase{"PersianDigitsInCp1256", "[IO]\r\nUser=\xC7\xE1\r\nA=1\r\n", "\u06F6\u06F0"},
        // These code-page bytes would form valid UTF-8 of the Arabic script and be read back as
        // something else.
        TRefusedCase{"Cp1256BytesThatLookLikeUtf8", "[IO]\r\nA=\xC7\r\n", "\u0639\u06AF"},
        // This UTF-8 would be read back as the code page.
        TRefusedCase{"Utf8ThatWouldReadAsCp1256", "[IO]\r\nA=1\r\n", "\u04D0"},
        TRefusedCase{"InvalidUtf8Value", "[IO]\r\nA=1\r\n", "\xC7\xE1"},
        TRefusedCase{"LineEndInValue", "[IO]\r\nA=1\r\n", "1\r\nB=2"},
        // UTF-16 that is not well formed would not come back byte for byte.
        TRefusedCase{"Utf16LeWithALoneSurrogate", Utf16Le("[IO]\r\nA=1\r\n;", u"\xD800"), "2"},
        TRefusedCase{"Utf16LeWithAnOddByte", Utf16Le("[IO]\r\nA=1\r\n") + "x", "2"}),
    [](const testing::TestParamInfo<TRefusedCase>& info) { return info.param.name; });

#ifndef _WIN32
// Runs as an ordinary user even under root, for whom no directory is read-only.
void DropPrivileges() {
    // The group goes first, because after setuid the process no longer has the right to change it.
    // Exit code 2 keeps a failed setup apart from the codes 0 and 1 that the test bodies use.
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) std::_Exit(2);
}

TEST(SettingsFileDeathTest, ReadOnlyDirectoryFailsTheWriteAndKeepsTheFile) {
    const TTempDir dir;
    const std::string before = "[IO]\r\nBetween2Cart=75\r\n";
    const fs::path path = dir.Write("InitPrg.ini", before);
    // Readable by everyone, writable by no one.
    const auto readable = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
    // The file itself stays writable for its owner, and the directory is what takes no new
    // entries.
    fs::permissions(path, readable | fs::perms::owner_write);
    // The execute bits let the child reach the file by its path even under another user id;
    // without the write bits no file can be created, renamed or removed in there.
    fs::permissions(dir.Path(), readable | fs::perms::owner_exec | fs::perms::group_exec |
                                    fs::perms::others_exec);
    // The statement runs in a child process, so the parent keeps its user id. The exit code is
    // turned round: 0 means that WriteString returned false, as wanted, and 1 that it claimed
    // success.
    EXPECT_EXIT(
        {
            DropPrivileges();
            TSettingsFile ini(path);
            std::_Exit(ini.WriteString("IO", "Between2Cart", "60") ? 1 : 0);
        },
        testing::ExitedWithCode(0), "");
    EXPECT_EQ(dir.Read("InitPrg.ini"), before);
    EXPECT_EQ(FileNames(dir.Path()), std::vector<std::string>{"InitPrg.ini"});
}

// The file holds the database password.
TEST(SettingsFileTest, ANewFileIsForItsOwnerAlone) {
    const TTempDir dir;
    TSettingsFile ini(dir.Path() / "InitPrg.ini");
    ASSERT_TRUE(ini.WriteString("IO", "Between2Cart", "60"));
    // Compares the complete set of bits, so a read right for the group or for others fails the
    // test.
    EXPECT_EQ(fs::status(ini.Path()).permissions(), fs::perms::owner_read | fs::perms::owner_write);
}

TEST(SettingsFileTest, AWriteKeepsThePermissionsOfTheFile) {
    const TTempDir dir;
    const fs::path path = dir.Write("InitPrg.ini", "[IO]\r\nA=1\r\n");
    // Group read sets this mode apart from the owner-only mode of a new file, so a write that put
    // a fresh file in place without carrying over the mode would be noticed.
    const auto groupReadable =
        fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read;
    fs::permissions(path, groupReadable);
    ASSERT_TRUE(TSettingsFile(path).WriteString("IO", "A", "2"));
    EXPECT_EQ(fs::status(path).permissions(), groupReadable);
}

// A disk that fills up half-way through the write: the old file stays whole and nothing is left
// beside it.
TEST(SettingsFileDeathTest, AWriteThatCannotFinishKeepsTheFile) {
    const TTempDir dir;
    const std::string before = "[IO]\r\nBetween2Cart=75\r\n";
    const fs::path path = dir.Write("InitPrg.ini", before);
    // The old file has 23 bytes and the new one would need 121, so with the limit at 23 a write
    // can start but not finish. SIGXFSZ has to be ignored first: by default it kills the process,
    // whereas ignored it lets the write fail with an error that WriteString can report. The limit
    // holds for every file the process writes, hence the child. Exit code 0 again stands for a
    // refused write.
    EXPECT_EXIT(
        {
            std::signal(SIGXFSZ, SIG_IGN);
            rlimit limit{};
            limit.rlim_cur = limit.rlim_max = before.size();
            if (setrlimit(RLIMIT_FSIZE, &limit) != 0) std::_Exit(2);
            TSettingsFile ini(path);
            std::_Exit(ini.WriteString("IO", "Between2Cart", std::string(100, '6')) ? 1 : 0);
        },
        testing::ExitedWithCode(0), "");
    EXPECT_EQ(dir.Read("InitPrg.ini"), before);
    EXPECT_EQ(FileNames(dir.Path()), std::vector<std::string>{"InitPrg.ini"});
}
#endif

TEST(FindFileIgnoringCaseTest, FindsAnySpellingAndPrefersTheExactOne) {
    const TTempDir dir;
    // With no file under any spelling, the path is the one a first write will create.
    EXPECT_EQ(SettingsFilePath(dir.Path()), dir.Path() / "InitPrg.ini");
    dir.Write("INITPRG.INI", "[IO]\r\nA=1\r\n");
    // Neither the name asked for nor the default matches exactly here, so the file on disk decides
    // the spelling of the result.
    EXPECT_EQ(FindFileIgnoringCase(dir.Path(), "Initprg.ini"), dir.Path() / "INITPRG.INI");
    EXPECT_EQ(SettingsFilePath(dir.Path()), dir.Path() / "INITPRG.INI");
    EXPECT_EQ(TSettingsFile(SettingsFilePath(dir.Path())).ReadString("io", "a", ""), "1");
    dir.Write("Initprg.ini", "");
    // Where case is ignored that write went into the one file there is, under its first name.
    const bool twoFiles = FileNames(dir.Path()).size() == 2;
    // With two spellings present the exact one wins; with one file the name it was created under
    // is returned.
    EXPECT_EQ(FindFileIgnoringCase(dir.Path(), "Initprg.ini"),
              dir.Path() / (twoFiles ? "Initprg.ini" : "INITPRG.INI"));
    // A directory that does not exist is no error: the path comes back as it was asked for.
    EXPECT_EQ(FindFileIgnoringCase(dir.Path() / "missing", "x.ini"), dir.Path() / "missing/x.ini");
}

TEST(FindFileIgnoringCaseTest, BothSpellingsOfTheProgramReachOneFile) {
    const TTempDir dir;
    // The path is settled while the directory is still empty, so the write below creates the file
    // as InitPrg.ini. Looking for the other spelling must then find that file; otherwise the
    // settings would split in two where case matters.
    TSettingsFile ini(SettingsFilePath(dir.Path()));
    ASSERT_TRUE(ini.WriteString("IO", "SoftwareType", "2"));
    EXPECT_EQ(FileNames(dir.Path()), std::vector<std::string>{"InitPrg.ini"});
    EXPECT_EQ(FindFileIgnoringCase(dir.Path(), "Initprg.ini"), dir.Path() / "InitPrg.ini");
}

}  // namespace
}  // namespace iot
