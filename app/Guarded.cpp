/*
 * Keeps exceptions from leaving a slot by turning whatever was thrown into a failed status for
 * show.
 */
#include "app/Guarded.h"

#include "app/Captions.h"

#include <exception>
#include <string>

namespace iot::app {

TStatus UnforeseenFailure(std::string_view what) {
    std::string text = texts::kUnforeseenError;
    if (!what.empty()) text += "\r\n" + std::string(what);
    return {false, std::move(text)};
}

bool RunGuarded(const std::function<void()>& command,
                const std::function<void(const TStatus&)>& show) {
    try {
        command();
        return true;
    } catch (const std::exception& error) {
        show(UnforeseenFailure(error.what()));
    } catch (...) {
        // An object that is no std::exception carries no readable text, so only the general line
        // is shown.
        show(UnforeseenFailure({}));
    }
    return false;
}

}  // namespace iot::app
