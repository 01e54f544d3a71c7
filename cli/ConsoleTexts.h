#pragma once

// What the command line prints. English: a console does not lay Persian out right to left.
// Names, cards and the server's messages are printed as they are, in UTF-8.

namespace iot::cli::texts {

inline constexpr char kProgram[] = "IOTorvisk";
inline constexpr char kUsage[] =
    "Usage: IOTorvisk [COMMAND [OPTIONS]]\n"
    "Without a command the program opens its window. With one it runs that command in the\n"
    "console, with no window, and ends with exit code 0 when all is well, 1 when a link is\n"
    "missing or disabled, no link is installed, a catalog or a read failed, something it needs\n"
    "is missing, or a command failed or was refused, 2 when the server cannot be reached, the\n"
    "settings file is missing or does not say how to connect, or an argument is no UTF-8 text.\n"
    "A command that changes the server sends nothing without --yes.\n\nCommands:\n";
inline constexpr char kUsageTail[] =
    "\nEvery command takes --settings FILE and --help; see IOTorvisk COMMAND --help.\n"
    "IOTorvisk --version (or -V) prints the program's version.\n";
inline constexpr char kUnknownCommand[] = "error: unknown command";
inline constexpr char kSeeHelp[] = "see IOTorvisk --help";
// Followed by the argument's place, the command's name being 1.
inline constexpr char kArgumentNotUtf8[] =
    "error: the command line takes UTF-8 text only, and this argument is not:";
inline constexpr char kOneSettingsFile[] =
    "this command takes one settings file; links, health, check and upgrade take many";
inline constexpr char kSettingsMissing[] = "error: the settings file was not found:";
// What keeps the settings from saying how to connect; %1 the settings file, %2 its Type.
inline constexpr char kSettingsNoSection[] =
    "error: the settings file %1 has no [DataBase] section, which names the server to connect to";
inline constexpr char kSettingsNoServer[] =
    "error: the [DataBase] section of the settings file %1 names no Server";
inline constexpr char kSettingsUnknownType[] =
    "error: the [DataBase] section of the settings file %1 has Type=%2; it takes WIN (a Windows "
    "login) or SQL (a SQL Server login)";
// A failed open: this, then what it tried to reach and why.
inline constexpr char kCannotConnectPart[] = "cannot connect to the server";
// By the reasons a connection could not be opened (TConnectReason).
inline constexpr const char* kConnectReasons[] = {
    "the ODBC driver manager is not available on this machine",
    "no ODBC driver for SQL Server is installed on this machine",
    "the server was not found or does not answer: check the server's name, instance and port, "
    "and that it runs and can be reached from here",
    "the server refused the login: the user name or the password is wrong, or the server does "
    "not take this kind of login",
    "the login cannot open its database: it may not exist, or the login may have no access to it",
    "the server did not answer in time",
    "the ODBC driver refused the connection",
};

// By target index, then by device kind index.
inline constexpr const char* kProducts[] = {"SMS", "school", "school buffet"};
inline constexpr const char* kDevices[] = {"Suprema", "Toosun", "Clock 6000- FP7000",
                                           "Elm-o-Sanat"};
inline constexpr char kUnknownProduct[] = "unknown product";

inline constexpr char kEnabled[] = "enabled";
inline constexpr char kDisabled[] = "disabled";
inline constexpr char kGone[] = "gone";

inline constexpr char kWritesTo[] = "writes to";
inline constexpr char kCreated[] = "created";
// "current text, interval 60 seconds".
inline constexpr char kText[] = "text";
inline constexpr char kInterval[] = "interval";
inline constexpr char kSeconds[] = "seconds";
inline constexpr char kNoLinks[] = "no links installed";
inline constexpr char kUnreadable[] = "the catalog cannot be read:";
// The database of the list is not on the server: a site has only some of them.
inline constexpr char kAbsent[] = "no such database on this server";
// A link's catalog names no product, or its table is not a device table a link script knows.
inline constexpr char kNoReads[] = "its table or product is not one of a link script: not read";
inline constexpr char kGoneNote[] = "it was listed before and is not there now";
inline constexpr char kDeviceTable[] = "device table:";
inline constexpr char kLastPunch[] = "last punch";
inline constexpr char kNoPunch[] = "no punch in the last 7 days";
inline constexpr char kPunchesToday[] = "punches today";
inline constexpr char kAttendance[] = "attendance rows:";
// A transfer writes its rows as a link does (the same User_Ref, the time of writing): the two cannot
// be told apart.
inline constexpr char kWrittenToday[] = "written by links or transfers today";
inline constexpr char kLatest[] = "the latest";
inline constexpr char kUnmatched[] = "unmatched cards of the last 7 days:";
inline constexpr char kShownOf[] = "shown, the most recent first, of";
inline constexpr char kPunch[] = "punch";
inline constexpr char kPunches[] = "punches";
inline constexpr char kLast[] = "last";
inline constexpr char kEachDay[] = "each day:";
inline constexpr char kUnmatchedOfThem[] = "unmatched";
// Rows written into the product that day, by links or transfers alike.
inline constexpr char kWritten[] = "written";
inline constexpr char kTimedOut[] = "the read ran out of time";
inline constexpr char kReadFailed[] = "could not be read:";
inline constexpr char kNoPersonReason[] = "no person has this card";
inline constexpr char kDisabledReason[] = "the person is disabled";
inline constexpr char kLeftReason[] = "the student has left";
// %s: the product's name.
inline constexpr char kMissingTarget[] =
    "missing: no link of the databases listed writes to %s, the product of the saved choice";
inline constexpr char kAllWorking[] = "result: every link is enabled and working";
inline constexpr char kNotAllWorking[] =
    "result: a link is missing, disabled or not answering, or a catalog cannot be read";
inline constexpr char kNoLinkAnywhere[] = "result: no link is installed";
// What `links` adds on the error stream when no database of the list holds a link.
inline constexpr char kNoLinkInstalled[] = "missing: no link is installed in any database listed";

// What `check` and `upgrade` say of what a link uses.
inline constexpr const char* kNeedKinds[] = {"database", "table", "column", "function"};
inline constexpr char kCheckNotRun[] = "the check could not be run:";
inline constexpr char kServerLacks[] = "the server lacks";
// The upgrade of the older links.
inline constexpr char kUpgradeDryRun[] =
    "dry run: nothing was sent; with --yes the upgrade sends the batches under each older link";
inline constexpr char kStoppedAt[] = "stopped at batch";
inline constexpr char kConnectionLost[] = "the connection to the server was lost before it";
// %1: the other links.
inline constexpr char kHeldBack[] =
    "its set-up would also drop %1, on the same table: set up the one link wanted";
inline constexpr char kHeldBackDisabled[] =
    "it is disabled, and the link that would take its place takes punches: enable it first "
    "(enable-link), or set it up again";
inline constexpr char kNotOurText[] = "its text is none that this program installed";
inline constexpr char kLinksNotKnown[] = "its links are not known";
inline constexpr char kNoLinkToUpgrade[] = "no link installed";

}  // namespace iot::cli::texts
