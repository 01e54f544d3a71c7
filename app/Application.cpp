#include "app/Application.h"

#include "app/Captions.h"
#include "app/Fonts.h"

#include <QIcon>
#include <QLibraryInfo>
#include <QTranslator>

namespace iot::app {

namespace {

// Qt's own texts (its file dialog, the buttons and edit menus it draws) in Persian: from the copy
// built into the program where the build put one (a static Qt has no translations beside it),
// else from Qt's translations folder, where the distribution installs it.
void InstallToolkitTranslation(QApplication& application) {
    auto* translator = new QTranslator(&application);
    for (const QString& folder :
         {QStringLiteral(":/translations"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)}) {
        if (translator->load(QStringLiteral("qtbase_fa"), folder)) {
            QApplication::installTranslator(translator);
            return;
        }
    }
    delete translator;  // Qt's English texts then stay
}

// Every window's icon: the exe's own icon, drawn at each size Windows asks for.
QIcon ProgramIcon() {
    QIcon icon;
    for (const int size : {16, 32, 48, 256})
        icon.addFile(QStringLiteral(":/icons/IOTorvisk-%1.png").arg(size), QSize(size, size));
    return icon;
}

}  // namespace

void SetUpApplication(QApplication& application) {
    // The application name, not the display name: on X11 a display name would be appended to
    // every window title, the empty one of the message dialog included.
    QApplication::setApplicationName(QString::fromUtf8(texts::kAppTitle));
    InstallToolkitTranslation(application);
    QApplication::setWindowIcon(ProgramIcon());
    application.setLayoutDirection(Qt::RightToLeft);
    EnsureTahoma();
}

}  // namespace iot::app
