#include "cli/UpgradeOutput.h"

#include "cli/ConsoleTexts.h"
#include "cli/Json.h"
#include "cli/LinkOutput.h"
#include "data/TextUtil.h"
#include "links/LinkNeeds.h"

#include <algorithm>
#include <array>

namespace iot::cli {
namespace {

struct TActionWords {
    const char* json;
    const char* text;
    bool fails;  // the upgrade did not do what it was asked
};

constexpr std::array<TActionWords, 7> kActions{{
    {"upgraded", "brought up to date", false},
    {"not_upgraded", "not brought up to date; the link that was there stays", true},
    {"not_tried", "not brought up to date", true},
    {"held_back", "not brought up to date", true},
    {"would_upgrade", "would be brought up to date", false},
    {"up_to_date", "already current", false},
    {"left_alone", "left alone", false},
}};

const TActionWords& WordsOf(TUpgradeAction action) {
    return kActions[static_cast<std::size_t>(action)];
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (line.ends_with('\r')) line.pop_back();
        if (!line.empty()) lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

// Why a replacement did not make the link, in English; the server's messages as they are.
std::vector<std::string> WhyNotMade(const TReplacement& replaced) {
    if (replaced.needs.failure) return {texts::kCheckNotRun + (" " + *replaced.needs.failure)};
    std::vector<std::string> why;
    for (const TNeed& need : replaced.needs.missing)
        why.push_back(std::string(texts::kServerLacks) + " " +
                      texts::kNeedKinds[static_cast<int>(need.kind)] + " " + FullName(need));
    if (!replaced.sent) return why;
    why = Lines(replaced.run.errorLog);
    if (const auto& stop = replaced.run.stop)
        why.push_back(std::string(texts::kStoppedAt) + " " + std::to_string(stop->batch) + " of " +
                      std::to_string(stop->batches) + ": " + stop->head);
    return why;
}

TUpgradeLine ResultLine(const TUpgradeResult& result) {
    if (!result.replacement)
        return {result.upgrade.link, TUpgradeAction::kNotTried, {texts::kConnectionLost}, {}};
    if (Made(*result.replacement)) return {result.upgrade.link, TUpgradeAction::kUpgraded, {}, {}};
    return {result.upgrade.link, TUpgradeAction::kNotUpgraded, WhyNotMade(*result.replacement), {}};
}

TUpgradeLine HeldBackLine(const THeldBackLink& held) {
    if (held.disabled)
        return {held.link, TUpgradeAction::kHeldBack, {texts::kHeldBackDisabled}, {}};
    std::string names;
    for (const TInstalledLink& other : held.alsoDropped)
        names += (names.empty() ? "" : ", ") + FullName(other);
    return {held.link, TUpgradeAction::kHeldBack, {WithArguments(texts::kHeldBack, {names})}, {}};
}

std::string Count(const std::vector<TUpgradeLine>& lines) {
    std::string count;
    for (std::size_t i = 0; i < kActions.size(); ++i) {
        const auto n = std::count_if(lines.begin(), lines.end(), [&](const TUpgradeLine& line) {
            return static_cast<std::size_t>(line.action) == i;
        });
        if (n > 0)
            count += (count.empty() ? "" : ", ") + std::to_string(n) + " " + kActions[i].text;
    }
    return count.empty() ? texts::kNoLinkToUpgrade : count;
}

}  // namespace

std::vector<TUpgradeLine> UpgradeLines(const TUpgradePlan& plan,
                                       const std::vector<TUpgradeResult>* results,
                                       const TScriptTemplates& templates) {
    std::vector<TUpgradeLine> lines;
    if (results) {
        for (const TUpgradeResult& result : *results) lines.push_back(ResultLine(result));
    } else {
        for (const TLinkUpgrade& upgrade : plan.upgrades)
            lines.push_back({upgrade.link,
                             TUpgradeAction::kWouldUpgrade,
                             {},
                             UpgradeBatches(upgrade, templates)});
    }
    for (const THeldBackLink& held : plan.heldBack) lines.push_back(HeldBackLine(held));
    for (const TInstalledLink& link : plan.current)
        lines.push_back({link, TUpgradeAction::kUpToDate, {}, {}});
    for (const TInstalledLink& link : plan.unknown)
        lines.push_back({link, TUpgradeAction::kLeftAlone, {texts::kNotOurText}, {}});
    return lines;
}

void PrintUpgrade(const std::vector<TUpgradeLine>& lines,
                  const std::vector<TDatabaseLinks>& listing, bool dryRun, std::ostream& out,
                  std::ostream& err) {
    if (dryRun) out << texts::kUpgradeDryRun << '\n';
    for (const TUpgradeLine& line : lines) {
        const TActionWords& words = WordsOf(line.action);
        std::ostream& stream = words.fails ? err : out;
        stream << (words.fails ? "error: "
                   : dryRun    ? "-- "
                               : "")
               << LinkName(line.link) << ": " << TextNote(line.link) << ": " << words.text << '\n';
        for (const std::string& message : line.messages) stream << "  " << message << '\n';
        for (const std::string& batch : line.batches) {
            out << batch;
            if (!batch.ends_with('\n')) out << '\n';
            out << "GO\n";
        }
    }
    for (const TDatabaseLinks& database : listing) {
        if (Failed(database))
            err << "error: "
                << DatabaseUnreadableLine(database.database, *database.unreadable, false,
                                          database.timedOut)
                << "; " << texts::kLinksNotKnown << '\n';
    }
    out << (dryRun ? "dry run: " : "result: ") << Count(lines) << '\n';
}

void PrintUpgradeJson(const std::vector<TUpgradeLine>& lines,
                      const std::vector<TDatabaseLinks>& listing, bool dryRun, std::ostream& out) {
    TJsonWriter json(out);
    json.BeginObject();
    json.Member("command", "upgrade");
    json.Member("dry_run", dryRun);
    json.Key("links");
    json.BeginArray();
    for (const TUpgradeLine& line : lines) {
        json.BeginObject();
        WriteLinkMembers(json, line.link);
        json.Member("enabled", line.link.enabled);
        json.Member("action", WordsOf(line.action).json);
        json.Key("messages");
        json.BeginArray();
        for (const std::string& message : line.messages) json.String(message);
        json.EndArray();
        if (line.action == TUpgradeAction::kWouldUpgrade) {
            json.Key("batches");
            json.BeginArray();
            for (const std::string& batch : line.batches) json.String(batch);
            json.EndArray();
        }
        json.EndObject();
    }
    json.EndArray();
    json.Key("unreadable_databases");
    json.BeginArray();
    for (const TDatabaseLinks& database : listing) {
        if (!Failed(database)) continue;
        json.BeginObject();
        json.Member("database", database.database);
        json.Member("error", *database.unreadable);
        json.Member("timed_out", database.timedOut);
        json.EndObject();
    }
    json.EndArray();
    json.Member("all_up_to_date", UpgradeWent(lines, listing));
    json.EndObject();
}

bool UpgradeWent(const std::vector<TUpgradeLine>& lines,
                 const std::vector<TDatabaseLinks>& listing) {
    return std::none_of(lines.begin(), lines.end(),
                        [](const TUpgradeLine& line) { return WordsOf(line.action).fails; }) &&
           std::none_of(listing.begin(), listing.end(),
                        [](const TDatabaseLinks& database) { return Failed(database); });
}

}  // namespace iot::cli
