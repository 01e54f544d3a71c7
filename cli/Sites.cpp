/*
 * Runs one sub-command over a list of settings files and joins the results into one report and one
 * exit code. SitesOf builds the list from the options, RunSite runs the command with its streams
 * captured in a TSiteRun, and PrintJson or PrintText writes the runs once all of them have ended.
 * With no sites file and at most one settings file, the command writes straight to the caller's
 * streams instead.
 */
#include "cli/Sites.h"

#include "cli/ExitCodes.h"
#include "cli/Json.h"
#include "data/SettingsFile.h"
#include "data/TextUtil.h"

#include <algorithm>
#include <exception>
#include <fstream>
#include <iterator>
#include <sstream>

namespace iot::cli {
namespace {

std::filesystem::path PathOf(std::string_view utf8) {
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

// The reverse of PathOf. The bytes are copied because C++20 gives u8string a character type of its
// own, which does not convert to std::string.
std::string Utf8Of(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

// One site's run: what it printed and its exit code.
struct TSiteRun {
    std::filesystem::path settings;
    std::string server;
    int code = kExitOk;
    std::string out;
    std::string err;
};

// Just a label for headings and reports: it does not decide whether the site is run. A file
// without a Server entry is shown as ".".
std::string ServerOf(const std::filesystem::path& settings) {
    const TSettingsFile file(settings);
    return file.Exists() ? file.ReadString("DataBase", "Server", ".") : "unknown server";
}

TSiteRun RunSite(const TSubCommand& command, const TInvocation& invocation,
                 const std::filesystem::path& settings) {
    TSiteRun site;
    site.settings = settings;
    site.server = ServerOf(settings);
    std::ostringstream out;
    std::ostringstream err;
    try {
        // The command gets a copy of the options without --sites and with this file as the single
        // --settings, so its own SettingsOf finds this site. The other options, --json among them,
        // are passed on as given.
        site.code = command.run({invocation.options.Without(kSitesOption.name)
                                     .With(kManySettingsOption.name, Utf8Of(settings)),
                                 invocation.programDirectory, out, err});
    } catch (const std::exception& error) {
        // What the site printed before the exception is kept, and this line comes after it.
        // Catching here lets the loop in RunOnEverySite go on to the next site.
        err << "error: " << error.what() << '\n';
        site.code = kExitProblem;
    }
    site.out = out.str();
    site.err = err.str();
    return site;
}

// The lines of `text` that are not blank, each as it stands but for the blanks at its end.
std::vector<std::string> LinesOf(std::string_view text) {
    std::vector<std::string> lines;
    while (!text.empty()) {
        // find gives npos when no line break is left; std::min turns that into the end of the
        // text. "a  \n\n  b" gives the two lines "a" and "  b".
        const std::size_t end = std::min(text.find('\n'), text.size());
        std::string_view line = text.substr(0, end);
        while (!line.empty() && IsBlankChar(line.back())) line.remove_suffix(1);
        if (!IsBlank(line)) lines.emplace_back(line);
        // Steps over the line break too, but not past the end: for a last line "ab" end is 2, and
        // removing 3 characters would be undefined.
        text.remove_prefix(std::min(end + 1, text.size()));
    }
    return lines;
}

// `number` counts from 1, so callers pass the index plus one.
std::string Name(const TSiteRun& site, std::size_t number) {
    return "site " + std::to_string(number) + " (" + site.server + ", " + Utf8Of(site.settings) +
           ")";
}

// "exit 1: what went wrong first".
std::string SummaryOf(const TSiteRun& site) {
    std::string summary = "exit " + std::to_string(site.code);
    if (site.code == kExitOk) return summary + ", all well";
    // The first line of the error stream that is not blank stands for the whole failure. Code 1
    // with "error: no product" gives "exit 1: no product"; with no error lines just "exit 1" is
    // left.
    const std::vector<std::string> errors = LinesOf(site.err);
    if (errors.empty()) return summary;
    std::string first(TrimView(errors.front()));
    // "error: " is 7 characters long; the count in erase has to match it.
    if (first.starts_with("error: ")) first.erase(0, 7);
    return summary + ": " + first;
}

void PrintText(const std::vector<TSiteRun>& sites, const TInvocation& invocation) {
    for (std::size_t i = 0; i < sites.size(); ++i) {
        const TSiteRun& site = sites[i];
        invocation.out << "== " << Name(site, i + 1) << '\n' << site.out;
        // The site's errors after its output, where a terminal shows both.
        invocation.out.flush();
        for (const std::string& line : LinesOf(site.err))
            invocation.err << "site " << i + 1 << " (" << site.server << "): " << line << '\n';
        invocation.err.flush();
    }
    // A second loop, so that the summary lines stand together at the end, below the output of the
    // last site.
    invocation.out << "summary:\n";
    for (std::size_t i = 0; i < sites.size(); ++i)
        invocation.out << "  " << Name(sites[i], i + 1) << ": " << SummaryOf(sites[i]) << '\n';
}

void PrintJson(const std::vector<TSiteRun>& sites, std::ostream& out) {
    TJsonWriter json(out);
    json.BeginArray();
    for (std::size_t i = 0; i < sites.size(); ++i) {
        const TSiteRun& site = sites[i];
        json.BeginObject();
        json.Member("site", i + 1);
        json.Member("settings", Utf8Of(site.settings));
        json.Member("server", site.server);
        json.Member("exit_code", site.code);
        json.Key("errors");
        json.BeginArray();
        for (const std::string& line : LinesOf(site.err)) json.String(line);
        json.EndArray();
        json.Key("result");
        // The site ran with --json too, so its output is put in as it stands, not as a quoted
        // string. A site that wrote nothing but errors gets null, since a key without a value
        // would break the array.
        const std::string_view result = TrimView(site.out);
        result.empty() ? json.Null() : json.Raw(result);
        json.EndObject();
    }
    json.EndArray();
}

}  // namespace

std::vector<std::filesystem::path> ListedSettings(std::string_view text,
                                                  const std::filesystem::path& folder) {
    // A byte order mark left in place would become part of the first line, and a "#" or a path
    // there would not be recognised.
    if (text.starts_with(kUtf8Bom)) text.remove_prefix(kUtf8Bom.size());
    std::vector<std::filesystem::path> listed;
    for (const std::string& entry : LinesOf(text)) {
        const std::string_view line = TrimView(entry);
        // LinesOf has dropped the blank lines, so `line` holds at least one character. The test
        // comes after trimming, so an indented "#" starts a comment as well.
        if (line.starts_with('#')) continue;
        const std::filesystem::path path = PathOf(line);
        // With the folder "conf", the entry "a/x.ini" becomes "conf/a/x.ini".
        listed.push_back(path.is_absolute() ? path : folder / path);
    }
    return listed;
}

TSites SitesOf(const TOptions& options) {
    TSites sites;
    // Files are not compared with each other: one that is named twice is run twice.
    for (const std::string& named : options.Values(kManySettingsOption.name))
        sites.settings.push_back(PathOf(named));
    // Value gives the last --sites, so of several sites files one is read.
    const std::optional<std::string> named = options.Value(kSitesOption.name);
    if (!named) return sites;
    const std::filesystem::path file = PathOf(*named);
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        sites.problem = "error: the sites file cannot be read: " + *named;
        return sites;
    }
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const std::vector<std::filesystem::path> listed = ListedSettings(text, file.parent_path());
    // An empty list is a problem even when --settings named files as well, and RunOnEverySite then
    // runs none of them.
    if (listed.empty()) sites.problem = "error: the sites file lists no settings file: " + *named;
    sites.settings.insert(sites.settings.end(), listed.begin(), listed.end());
    return sites;
}

int RunOnEverySite(const TSubCommand& command, const TInvocation& invocation) {
    const TSites sites = SitesOf(invocation.options);
    if (sites.problem) {
        invocation.err << *sites.problem << '\n';
        return kExitUnreachable;
    }
    // A sites file gets the report of many sites even when it lists a single file, so the shape of
    // the output, an array with --json, depends on the options and not on the length of the list.
    if (!invocation.options.Has(kSitesOption.name) && sites.settings.size() <= 1)
        return command.run(invocation);
    std::vector<TSiteRun> runs;
    for (const std::filesystem::path& settings : sites.settings)
        runs.push_back(RunSite(command, invocation, settings));
    if (invocation.options.Has("json")) {
        PrintJson(runs, invocation.out);
    } else {
        PrintText(runs, invocation);
    }
    // 2 is worse than 1, which is worse than 0.
    int worst = kExitOk;
    // This relies on the exit codes being ordered by how bad they are: sites that end with 0, 2
    // and 1 give 2.
    for (const TSiteRun& run : runs) worst = std::max(worst, run.code);
    return worst;
}

}  // namespace iot::cli
