#include "cli/LinkOutput.h"

#include "cli/Choices.h"
#include "cli/ConsoleEnglish.h"
#include "cli/ConsoleTexts.h"

namespace iot::cli {

std::string LinkName(const TInstalledLink& link) {
    return FullName(link) + " on " + link.schema + "." + link.table + ", " + texts::kWritesTo +
           " " + ProductName(link.target);
}

const char* TextWord(TLinkText text) {
    switch (text) {
        case TLinkText::kCurrent:
            return "current";
        case TLinkText::kOlder:
            return "older";
        case TLinkText::kUnknown:
            break;
    }
    return "unknown";
}

std::string TextNote(const TInstalledLink& link) {
    std::string note = std::string(TextWord(link.identity.text)) + " " + texts::kText;
    if (link.identity.interval)
        note += ", " + std::string(texts::kInterval) + " " +
                std::to_string(*link.identity.interval) + " " + texts::kSeconds;
    return note;
}

void WriteLinkMembers(TJsonWriter& json, const TInstalledLink& link) {
    json.Member("database", link.database);
    json.Member("schema", link.schema);
    json.Member("table", link.table);
    json.Member("trigger", link.trigger);
    json.Key("product");
    if (link.target) {
        json.String(ProductName(link.target));
    } else {
        json.Null();
    }
    json.Member("created", link.created);
    json.Member("text", TextWord(link.identity.text));
    json.Key("script");
    link.identity.script ? json.String(ScriptName(*link.identity.script)) : json.Null();
    json.Key("interval");
    link.identity.interval ? json.Number(*link.identity.interval) : json.Null();
}

std::string MissingTargetLine(int target) {
    std::string line = texts::kMissingTarget;
    line.replace(line.find("%s"), 2, ProductName(target));
    return line;
}

std::string DatabaseUnreadableLine(const std::string& database, const std::string& message,
                                   bool absent, bool timedOut) {
    if (absent) return database + ": " + texts::kAbsent;
    return database + ": " + texts::kUnreadable + " " +
           (timedOut ? texts::kTimedOut : InEnglish(message));
}

}  // namespace iot::cli
