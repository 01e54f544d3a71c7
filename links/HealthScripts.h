#pragma once

#include "InstalledLinks.h"
#include "ScriptCatalogue.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace iot {

// What the health reads and the test punch of one installed link are composed of: the device
// table's fragments (by the device kind its table shows) and the product's (by the link script
// that fits the kind and the product the trigger writes to).
struct THealthSource {
    TScriptId link;
    TScriptId punches;   // the device table's punches of the days read
    TScriptId tryPunch;  // one punch of @Card at @Before
    TScriptId persons;   // the product's persons by card, as the link tests them
    TScriptId rows;      // the product's attendance rows
    std::string productDatabase;
    bool momentsNeedProduct;  // the device keeps moments the product's functions must show
    TScriptId dayPunches;     // the device table's cards of the days read, each with its day
};

// None when the link's table or product is not one a link script knows.
std::optional<THealthSource> HealthSourceOf(const TInstalledLink& link);

// The device table's full name, each part quoted.
std::string DeviceTableName(const TInstalledLink& link);

// The read-only batches of a link's health.
std::string DeviceRead(const TInstalledLink& link, const THealthSource& source,
                       const TScriptTemplates& templates);
std::string UnmatchedRead(const TInstalledLink& link, const THealthSource& source,
                          const TScriptTemplates& templates);
std::string WrittenRead(const THealthSource& source, const TScriptTemplates& templates);

// The read-only batches of a link's last `days` days, one row a day: its device table's punches
// and unmatched punches, and the rows written into its product.
std::string DayPunchesRead(const TInstalledLink& link, const THealthSource& source, int days,
                           const TScriptTemplates& templates);
std::string DayWrittenRead(const THealthSource& source, int days,
                           const TScriptTemplates& templates);

// The batch that answers each of `moments` ("yyyy-mm-dd hh:mi:ss") as the product in
// `database` shows it.
std::string ShownMomentsRead(std::string_view database, const std::vector<std::string>& moments,
                             const TScriptTemplates& templates);

// The test punch of `card` with its rollback, as one batch.
std::string TryCardBatch(const TInstalledLink& link, const THealthSource& source,
                         std::string_view card, const TScriptTemplates& templates);

}  // namespace iot
