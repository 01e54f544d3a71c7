#include "app/Application.h"

#include "app/Captions.h"
#include "app/Fonts.h"

namespace iot::app {

void SetUpApplication(QApplication& application) {
    // The application name, not the display name: on X11 a display name would be appended to
    // every window title, the empty one of the message dialog included.
    QApplication::setApplicationName(QString::fromUtf8(texts::kAppTitle));
    application.setLayoutDirection(Qt::RightToLeft);
    EnsureTahoma();
}

}  // namespace iot::app
