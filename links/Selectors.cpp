#include "Selectors.h"

namespace iot {

std::string QuoteName(std::string_view name) {
    std::string quoted = "[";
    for (const char c : name) {
        quoted += c;
        if (c == ']') quoted += ']';
    }
    return quoted + "]";
}

std::string DatabaseSelectorBatch(std::string_view database) {
    return DatabaseSelectorLine(database) + "GO";
}

std::string DatabaseSelectorLine(std::string_view database) {
    return "use " + QuoteName(database) + " \r\n";
}

std::string IntervalCondition(std::int32_t seconds) {
    return "((DateDiff(ss,@LastTime,@Time) >= " + std::to_string(seconds) +
           ") OR (ISNULL(@LastTime,'0')='0') ) ";
}

}  // namespace iot
