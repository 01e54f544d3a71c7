#include "Status.h"

namespace iot {

TStatus StatusOfRun(const TBatchRunner& runner, std::string_view successText,
                    std::string_view errorText) {
    if (!runner.Failed()) return {true, std::string(successText)};
    return {false, std::string(errorText) + "\r\n" + runner.ErrorLog()};
}

}  // namespace iot
