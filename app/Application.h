#pragma once

#include <QApplication>

namespace iot::app {

// Title, icon, reading order, Qt's texts and font of the whole application, before any window
// is made.
void SetUpApplication(QApplication& application);

}  // namespace iot::app
