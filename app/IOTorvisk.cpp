#include "app/Application.h"
#include "app/Main.h"
#include "data/ExecutableDir.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    // The program takes no command line: the toolkit is given the program's name alone.
    int toolkitArgc = argc > 0 ? 1 : 0;
    QApplication application(toolkitArgc, argv);
    iot::app::SetUpApplication(application);
    iot::app::TFrmMain frmMain(iot::ExecutableDirectory());
    frmMain.show();
    return QApplication::exec();
}
