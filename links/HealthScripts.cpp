/*
 * Composes the SQL of a link's health reads and of its test punch from script templates.
 * HealthSourceOf picks the fragments by the link's device table and product; the composing
 * functions fill them and set them into an outer template. They work on a TFill map that grows
 * step by step: a fragment is composed with the values already in the map, and its text then goes
 * in under its own placeholder, so the order of the assignments matters. Nothing is run here; the
 * caller gets the text.
 */
#include "HealthScripts.h"

#include "Selectors.h"

#include "data/TextUtil.h"

#include <algorithm>
#include <map>

namespace iot {
namespace {

using enum TScriptId;

// A row's position in kDevices is the kind number handed to LinkScriptFor, so the rows must keep
// their order.
struct TDeviceFragments {
    const char* table;
    TScriptId punches;
    TScriptId tryPunch;
    bool keepsMoments;
};

// By device kind index: 0 Suprema, 1 Toosun, 2 Clock 6000- FP7000, 3 Elm-o-Sanat.
const TDeviceFragments kDevices[] = {
    {"TB_EVENT_LOG", qrHealthPunches_Suprema, qrTryPunch_Suprema, true},
    {"TblLogs", qrHealthPunches_Toosun, qrTryPunch_Toosun, true},
    {"tbl_ClockRecord", qrHealthPunches_Clock, qrTryPunch_Clock, false},
    {"ClockRecord", qrHealthPunches_ElmoSanat, qrTryPunch_ElmoSanat, false},
};

struct TProductFragments {
    TScriptId link;
    TScriptId persons;
    TScriptId rows;
    const char* database;  // empty: the device database
};

// Searched by link script. Two scripts may share a database and differ in one fragment:
// qrToosunToQuilbet takes qrHealthRows_Students, qrToosunToQuilbetBoofe takes qrHealthRows_Buffet.
const TProductFragments kProducts[] = {
    {qrBioStarToMeldane, qrHealthPersons_Members, qrHealthRows_Members, "Meldane"},
    {qrToosunToMeldane, qrHealthPersons_Members, qrHealthRows_Members, "Meldane"},
    {qrClockToTorvisk, qrHealthPersons_Members, qrHealthRows_Members, ""},
    {qrElmosanatToMeldane, qrHealthPersons_Members, qrHealthRows_Members, "Meldane"},
    {qrBioStarToQuilbet, qrHealthPersons_Students, qrHealthRows_Students, "Quilbet"},
    {qrToosunToQuilbet, qrHealthPersons_Enrolled, qrHealthRows_Students, "Quilbet"},
    {qrElmoSanatToQuilbet, qrHealthPersons_Enrolled, qrHealthRows_Students, "Quilbet"},
    {qrToosunToQuilbetBoofe, qrHealthPersons_Enrolled, qrHealthRows_Buffet, "Quilbet"},
};

// What stands in a health script's placeholders: "0=0" the days read, "1=1" the device table,
// "3=3" the card, "4=4" the device fragment, "5=5" the persons, "6=6" the attendance rows, "7=7"
// the moments to show, "8=8" the product database, "9=9" the number of days read day by day,
// "D=D" those days themselves ("2=2" is the links' gate).
using TFill = TPlaceholderFill;

std::string Composed(std::string_view text, const TFill& fill) {
    return std::string(TrimView(WithPlaceholders(text, fill)));
}

TFill FillOf(const TInstalledLink& link, const THealthSource& source,
             const TScriptTemplates& templates) {
    // The table and database names go in first, because the persons and rows fragments are
    // composed from this same map.
    TFill fill{{"1=1", DeviceTableName(link)}, {"8=8", QuoteName(source.productDatabase)}};
    fill["5=5"] = Composed(templates.Template(source.persons), fill);
    fill["6=6"] = Composed(templates.Template(source.rows), fill);
    return fill;
}

// The days of a read of the last seven days and of the last `days` day by day.
TFill WithDays(TFill fill, int days, const TScriptTemplates& templates) {
    // The day count must be in the map before the two day fragments are composed with it.
    fill["9=9"] = std::to_string(days);
    fill["0=0"] = Composed(templates.Template(qrHealthDays), fill);
    fill["D=D"] = Composed(templates.Template(qrHealthDaySpan), fill);
    return fill;
}

}  // namespace

// For a table "TBLLOGS" the search stops at index 1, and LinkScriptFor gets the link's target and
// 1. A link without a target, an unlisted table or no fitting script gives none.
std::optional<THealthSource> HealthSourceOf(const TInstalledLink& link) {
    if (!link.target) return std::nullopt;
    const auto* device = std::find_if(std::begin(kDevices), std::end(kDevices), [&](const auto& d) {
        return SameIgnoringCase(d.table, link.table);
    });
    if (device == std::end(kDevices)) return std::nullopt;
    const std::optional<TScriptId> script =
        LinkScriptFor(*link.target, static_cast<int>(device - std::begin(kDevices)));
    if (!script) return std::nullopt;
    const auto* product = std::find_if(std::begin(kProducts), std::end(kProducts),
                                       [&](const auto& p) { return p.link == *script; });
    // An empty name in the row, as for qrClockToTorvisk, puts the product in the link's own
    // database.
    const std::string database = *product->database ? product->database : link.database;
    // The values follow the field order of THealthSource. Its five script ids share one type, so
    // the compiler would not notice two of them swapped.
    return THealthSource{*script,       device->punches, device->tryPunch,    product->persons,
                         product->rows, database,        device->keepsMoments};
}

std::string DeviceTableName(const TInstalledLink& link) {
    return QuoteName(link.database) + "." + QuoteName(link.schema) + "." + QuoteName(link.table);
}

std::string DeviceRead(const TInstalledLink& link, const THealthSource& source, int days,
                       const TScriptTemplates& templates) {
    // The days are filled in before the punches fragment is composed, so that the fragment can use
    // them.
    TFill fill = WithDays(FillOf(link, source, templates), days, templates);
    fill["4=4"] = Composed(templates.Template(source.punches), fill);
    return Composed(templates.Template(qrHealthDevice), fill);
}

std::string WrittenRead(const THealthSource& source, int days, const TScriptTemplates& templates) {
    // This batch is about the product's rows, so the device table, the persons and the punches
    // stay out of the map.
    TFill fill{{"8=8", QuoteName(source.productDatabase)}};
    fill["6=6"] = Composed(templates.Template(source.rows), fill);
    return Composed(templates.Template(qrHealthWritten), WithDays(fill, days, templates));
}

std::string ShownMomentsRead(std::string_view database, const std::vector<std::string>& moments,
                             const TScriptTemplates& templates) {
    std::string rows;
    // Two moments give two UNION ALL lines with one CR LF between them, so the template has to
    // hold the SELECT they follow. An empty list leaves "7=7" empty.
    for (const std::string& moment : moments)
        rows += (rows.empty() ? "" : "\r\n") + ("    UNION ALL SELECT " + QuoteString(moment));
    return Composed(templates.Template(qrHealthShownMoments),
                    {{"8=8", QuoteName(database)}, {"7=7", rows}});
}

std::string TryCardBatch(const TInstalledLink& link, const THealthSource& source,
                         std::string_view card, const TScriptTemplates& templates) {
    TFill fill = FillOf(link, source, templates);
    // The card goes in as a quoted string, and before the test punch fragment is composed with the
    // map. No days are filled in here.
    fill["3=3"] = QuoteString(card);
    fill["4=4"] = Composed(templates.Template(source.tryPunch), fill);
    return Composed(templates.Template(qrTryCard), fill);
}

}  // namespace iot
