#include "LinkUpgrade.h"

#include "CommandTexts.h"
#include "SetupCommand.h"

#include "data/TextUtil.h"

#include <algorithm>
#include <exception>

namespace iot {
namespace {

constexpr std::string_view kDropTrigger = "DROP TRIGGER [dbo].[";

// The triggers that `id` drops before it creates its own, its own among them.
std::vector<std::string> DroppedTriggers(TScriptId id, const TScriptTemplates& templates) {
    std::vector<std::string> names;
    const std::string& text = templates.Template(id);
    for (std::size_t at = text.find(kDropTrigger); at != std::string::npos;
         at = text.find(kDropTrigger, at + 1)) {
        const std::size_t start = at + kDropTrigger.size();
        names.push_back(text.substr(start, text.find(']', start) - start));
    }
    return names;
}

// The other links of `links` that the script of `link` would drop with it.
std::vector<TInstalledLink> AlsoDropped(const TInstalledLink& link, TScriptId script,
                                        const std::vector<TInstalledLink>& links,
                                        const TScriptTemplates& templates) {
    const std::vector<std::string> dropped = DroppedTriggers(script, templates);
    std::vector<TInstalledLink> others;
    for (const TInstalledLink& other : links) {
        const bool droppedToo =
            SameIgnoringCase(other.database, link.database) &&
            SameIgnoringCase(other.table, link.table) &&
            !SameIgnoringCase(other.trigger, link.trigger) &&
            std::any_of(dropped.begin(), dropped.end(), [&](const std::string& name) {
                return SameIgnoringCase(name, other.trigger);
            });
        if (droppedToo) others.push_back(other);
    }
    return others;
}

std::string UpgradedLine(const TLinkUpgrade& upgrade) {
    const TLinkIdentity& identity = upgrade.link.identity;
    if (!identity.interval) return WithArguments(texts::kLinkUpgraded, {FullName(upgrade.link)});
    return WithArguments(texts::kLinkUpgradedWithInterval,
                         {FullName(upgrade.link), std::to_string(*identity.interval)});
}

// The lines of one upgrade: made, or not and why.
std::string ResultLines(const TUpgradeResult& result) {
    const std::string name = FullName(result.upgrade.link);
    if (!result.replacement) return WithArguments(texts::kLinkNotTried, {name});
    const TReplacement& replaced = *result.replacement;
    if (Made(replaced)) return UpgradedLine(result.upgrade);
    const std::string notMade = WithArguments(texts::kLinkNotUpgraded, {name});
    if (!replaced.sent)
        return notMade + "\r\n" +
               NeedsStatus(replaced.needs, {texts::kSetupMissing, texts::kSetupError}).text;
    return StatusOfRun(replaced.run, {}, notMade).text;
}

std::string HeldBackLine(const THeldBackLink& held) {
    if (held.disabled) return WithArguments(texts::kLinkDisabledHeldBack, {FullName(held.link)});
    std::string others;
    for (const TInstalledLink& other : held.alsoDropped)
        others += (others.empty() ? "" : "، ") + FullName(other);
    return WithArguments(texts::kLinkHeldBack, {FullName(held.link), others});
}

}  // namespace

TUpgradePlan PlanUpgrade(const std::vector<TInstalledLink>& links,
                         const TScriptTemplates& templates) {
    TUpgradePlan plan;
    for (const TInstalledLink& link : links) {
        const TLinkIdentity& identity = link.identity;
        if (identity.text == TLinkText::kCurrent) {
            plan.current.push_back(link);
        } else if (identity.text == TLinkText::kUnknown || !identity.script) {
            plan.unknown.push_back(link);
        } else if (!link.enabled) {
            plan.heldBack.push_back({link, true, {}});
        } else if (auto others = AlsoDropped(link, *identity.script, links, templates);
                   !others.empty()) {
            plan.heldBack.push_back({link, false, std::move(others)});
        } else {
            plan.upgrades.push_back({link, *identity.script,
                                     ComposeLinkBatches(*identity.script, link.database,
                                                        identity.interval, templates)});
        }
    }
    return plan;
}

std::vector<TInstalledLink> LinksOf(const std::vector<TDatabaseLinks>& listing) {
    std::vector<TInstalledLink> links;
    for (const TDatabaseLinks& database : listing)
        links.insert(links.end(), database.links.begin(), database.links.end());
    return links;
}

std::vector<std::string> UpgradeBatches(const TLinkUpgrade& upgrade,
                                        const TScriptTemplates& templates) {
    std::vector<std::string> batches;
    if (std::string check = NeedsCheckOf(upgrade.script, upgrade.link.database, templates);
        !check.empty())
        batches.push_back(std::move(check));
    batches.insert(batches.end(), upgrade.batches.begin(), upgrade.batches.end());
    return batches;
}

std::vector<TUpgradeResult> RunUpgrade(const std::vector<TLinkUpgrade>& upgrades,
                                       const TScriptTemplates& templates, TBatchRunner& runner) {
    std::vector<TUpgradeResult> results;
    bool lost = false;
    for (const TLinkUpgrade& upgrade : upgrades) {
        if (lost) {
            results.push_back({upgrade, std::nullopt});
            continue;
        }
        TReplacement replaced;
        try {
            replaced = ReplaceLink(upgrade.script, upgrade.link.database, upgrade.batches,
                                   templates, runner);
        } catch (const std::exception& error) {
            replaced.sent = true;
            replaced.run = {true, std::string(error.what()) + "\r\n", std::nullopt};
        }
        lost = !Made(replaced) && !runner.Connection().Connected();
        results.push_back({upgrade, std::move(replaced)});
    }
    return results;
}

bool AllUpToDate(const TUpgradePlan& plan, const std::vector<TUpgradeResult>& results) {
    return plan.heldBack.empty() &&
           std::all_of(results.begin(), results.end(), [](const TUpgradeResult& result) {
               return result.replacement && Made(*result.replacement);
           });
}

TStatus UpgradeStatus(const TUpgradePlan& plan, const std::vector<TUpgradeResult>& results) {
    const bool success = AllUpToDate(plan, results);
    std::string text = results.empty() && plan.heldBack.empty()
                           ? texts::kNothingToUpgrade
                           : (success ? texts::kUpgradeDone : texts::kUpgradeError);
    for (const TUpgradeResult& result : results) text += "\r\n" + ResultLines(result);
    for (const THeldBackLink& held : plan.heldBack) text += "\r\n" + HeldBackLine(held);
    for (const TInstalledLink& link : plan.unknown)
        text += "\r\n" + WithArguments(texts::kLinkLeftAlone, {FullName(link)});
    return {success, text};
}

}  // namespace iot
