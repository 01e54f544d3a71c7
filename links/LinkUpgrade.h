#pragma once

#include "InstalledLinks.h"
#include "LinkReplacement.h"
#include "ScriptCatalogue.h"
#include "Status.h"

#include "data/BatchRunner.h"

#include <optional>
#include <string>
#include <vector>

namespace iot {

// An older link and what brings it up to date: its script's current text, in the database and
// with the interval it has.
struct TLinkUpgrade {
    TInstalledLink link;
    TScriptId script{};
    std::vector<std::string> batches;  // as the set-up composes them
};

// An older link that is not brought up to date: it is disabled, and the new link would take
// punches; or its script drops other triggers of the links' names that stand on its table (an
// Elm-o-Sanat link drops the other one), and would take them with it.
struct THeldBackLink {
    TInstalledLink link;
    bool disabled = false;
    std::vector<TInstalledLink> alsoDropped;
};

// What an upgrade does with each link of a listing.
struct TUpgradePlan {
    std::vector<TLinkUpgrade> upgrades;
    std::vector<THeldBackLink> heldBack;
    std::vector<TInstalledLink> current;  // nothing to do
    std::vector<TInstalledLink> unknown;  // no text of this program: left alone
};
TUpgradePlan PlanUpgrade(const std::vector<TInstalledLink>& links,
                         const TScriptTemplates& templates);

// Every link of a listing, database by database.
std::vector<TInstalledLink> LinksOf(const std::vector<TDatabaseLinks>& listing);

// Every batch the upgrade of one link sends: the read-only check of what it uses, then the link.
std::vector<std::string> UpgradeBatches(const TLinkUpgrade& upgrade,
                                        const TScriptTemplates& templates);

// One upgrade as it went; no replacement when it was not tried, the server having been lost.
struct TUpgradeResult {
    TLinkUpgrade upgrade;
    std::optional<TReplacement> replacement;
};

// Replaces each older link in turn, as the set-up does. Once the connection is lost on a failure,
// the links left are not tried: each would wait for the login to time out again.
std::vector<TUpgradeResult> RunUpgrade(const std::vector<TLinkUpgrade>& upgrades,
                                       const TScriptTemplates& templates, TBatchRunner& runner);

// Every upgrade was made and no older link was held back.
bool AllUpToDate(const TUpgradePlan& plan, const std::vector<TUpgradeResult>& results);

// What the status area says of an upgrade: each older link brought up to date or not and why, and
// each unknown trigger left alone.
TStatus UpgradeStatus(const TUpgradePlan& plan, const std::vector<TUpgradeResult>& results);

}  // namespace iot
