#pragma once

#include "cli/Json.h"
#include "links/InstalledLinks.h"

#include <string>

namespace iot::cli {

// "BioStar.dbo.Clock_Insert on dbo.TB_EVENT_LOG, writes to SMS": a link as the console names it.
std::string LinkName(const TInstalledLink& link);

// "current", "older" or "unknown": what the link's text is.
const char* TextWord(TLinkText text);

// "older text, interval 60 seconds": what the link's text is, and the interval of its gate.
std::string TextNote(const TInstalledLink& link);

// The link's own members of a JSON object: database, schema, table, trigger, product, created,
// and what its text is: text, script, interval.
void WriteLinkMembers(TJsonWriter& json, const TInstalledLink& link);

// "missing: no link ... writes to SMS ...".
std::string MissingTargetLine(int target);

// "Quilbet: the catalog cannot be read: ...", or that the server has no such database.
std::string DatabaseUnreadableLine(const std::string& database, const std::string& message,
                                   bool absent, bool timedOut);

}  // namespace iot::cli
