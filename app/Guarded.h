#pragma once

#include "links/Status.h"

#include <functional>
#include <string_view>

namespace iot::app {

// What the status area says when the core threw: the unforeseen failure and what was thrown.
TStatus UnforeseenFailure(std::string_view what);

// Runs `command`, the work of a slot that calls into the core, and says whether it ended without
// throwing. Whatever it throws is shown through `show` instead: an exception that leaves a slot
// ends the program.
bool RunGuarded(const std::function<void()>& command,
                const std::function<void(const TStatus&)>& show);

// `slot` of `window` as a callable to connect, run through RunGuarded; `show`, a slot or a signal
// of the same window, shows what it threw.
template <class Window, class... Args>
auto Guarded(Window* window, void (Window::*slot)(Args...), void (Window::*show)(const TStatus&)) {
    return [window, slot, show](Args... args) {
        RunGuarded([&] { (window->*slot)(args...); },
                   [&](const TStatus& status) { (window->*show)(status); });
    };
}

}  // namespace iot::app
