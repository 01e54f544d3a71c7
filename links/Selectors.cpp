#include "Selectors.h"

namespace iot {
namespace {

// `text` between `open` and `close`, with every `close` inside it doubled so that it cannot end
// the quoted part early.
std::string Enclosed(std::string_view text, std::string_view open, char close) {
    std::string quoted(open);
    for (const char c : text) {
        quoted += c;
        if (c == close) quoted += close;
    }
    return quoted + close;
}

}  // namespace

std::string QuoteName(std::string_view name) { return Enclosed(name, "[", ']'); }

std::string QuoteString(std::string_view text) { return Enclosed(text, "N'", '\''); }

std::string DatabaseSelectorBatch(std::string_view database) {
    return "use " + QuoteName(database);
}

std::string DatabaseSelectorLine(std::string_view database) {
    return "use " + QuoteName(database) + " \r\n";
}

std::string WithEveryPlaceholder(std::string sql, std::string_view placeholder,
                                 std::string_view replacement) {
    for (std::size_t at = sql.find(placeholder); at != std::string::npos;
         at = sql.find(placeholder, at + replacement.size())) {
        sql.replace(at, placeholder.size(), replacement);
    }
    return sql;
}

std::string WithPlaceholders(std::string_view text, const TPlaceholderFill& fill) {
    std::string composed;
    composed.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const std::string_view at = text.substr(i, 3);
        const auto value =
            at.size() == 3 && at[1] == '=' && at[0] == at[2] ? fill.find(at) : fill.end();
        if (value == fill.end()) {
            composed += text[i++];
            continue;
        }
        composed += value->second;
        i += 3;
    }
    return composed;
}

}  // namespace iot
