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
};

// None when the link's table or product is not one a link script knows.
std::optional<THealthSource> HealthSourceOf(const TInstalledLink& link);

// The device table's full name, each part quoted.
std::string DeviceTableName(const TInstalledLink& link);

// The two batches of a link's health, each reading its table once, over the last seven days and
// the last `days` day by day. The device table's answers three result sets: its last punch and
// today's punches, its unmatched cards, and each day's punches and unmatched ones. The product's
// answers two: the rows written today, and each day's rows written. Neither writes anything but
// its own table variables.
std::string DeviceRead(const TInstalledLink& link, const THealthSource& source, int days,
                       const TScriptTemplates& templates);
std::string WrittenRead(const THealthSource& source, int days, const TScriptTemplates& templates);

// The batch that answers each of `moments` ("yyyy-mm-dd hh:mi:ss") as the product in
// `database` shows it.
std::string ShownMomentsRead(std::string_view database, const std::vector<std::string>& moments,
                             const TScriptTemplates& templates);

// The test punch of `card` with its rollback, as one batch.
std::string TryCardBatch(const TInstalledLink& link, const THealthSource& source,
                         std::string_view card, const TScriptTemplates& templates);

}  // namespace iot
