#include "Status.h"

#include "data/TextUtil.h"

namespace iot {

TStatus StatusOfRun(const std::string& errorLog, std::string_view successText,
                    std::string_view errorText) {
    if (IsBlank(errorLog)) return {true, std::string(successText)};
    return {false, std::string(errorText) + "\r\n" + errorLog};
}

}  // namespace iot
