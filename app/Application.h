#pragma once

#include <QApplication>

namespace iot::app {

// Title, reading order and font of the whole application, before any window is made.
void SetUpApplication(QApplication& application);

}  // namespace iot::app
