#pragma once

#include <QFont>

namespace iot::app {

// Makes "Tahoma" available: Windows ships it; elsewhere the Tahoma-compatible font of Wine's
// font package covers Persian but is not registered with fontconfig, so it is loaded directly,
// its lines spaced as Windows spaces those of its own Tahoma.
void EnsureTahoma();

// The program's font: Tahoma 8 pt at 96 dpi, that is 11 pixels high.
QFont FormFont();

}  // namespace iot::app
