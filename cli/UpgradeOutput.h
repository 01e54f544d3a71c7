#pragma once

#include "links/InstalledLinks.h"
#include "links/LinkUpgrade.h"

#include <ostream>
#include <string>
#include <vector>

namespace iot::cli {

// What the upgrade did, or would do without --yes, with each link of a site.
enum class TUpgradeAction {
    kUpgraded,
    kNotUpgraded,   // tried and failed: the link that was there stays
    kNotTried,      // the connection was lost before
    kHeldBack,      // its set-up would drop another link that stands on its table
    kWouldUpgrade,  // a dry run
    kUpToDate,
    kLeftAlone,  // a text this program never installed
};

struct TUpgradeLine {
    TInstalledLink link;
    TUpgradeAction action;
    std::vector<std::string> messages;  // why it was not brought up to date
    std::vector<std::string> batches;   // what a dry run would send for it
};

// The lines of an upgrade: the older links first, in the order they were tried, then the links
// held back, those already current and those left alone. Without results, a dry run's.
std::vector<TUpgradeLine> UpgradeLines(const TUpgradePlan& plan,
                                       const std::vector<TUpgradeResult>* results,
                                       const TScriptTemplates& templates);

// A line for each link on the output, with what went wrong on the error stream, each catalog
// that could not be read, and a closing count.
void PrintUpgrade(const std::vector<TUpgradeLine>& lines,
                  const std::vector<TDatabaseLinks>& listing, bool dryRun, std::ostream& out,
                  std::ostream& err);

// The same as one JSON object (its shape is in docs/command-line.md).
void PrintUpgradeJson(const std::vector<TUpgradeLine>& lines,
                      const std::vector<TDatabaseLinks>& listing, bool dryRun, std::ostream& out);

// Every older link of the lines was, or would be, brought up to date, and every catalog read.
bool UpgradeWent(const std::vector<TUpgradeLine>& lines,
                 const std::vector<TDatabaseLinks>& listing);

}  // namespace iot::cli
