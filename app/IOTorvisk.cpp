#include "app/Application.h"
#include "app/Main.h"
#include "cli/CommandLine.h"
#include "data/ExecutableDir.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    // With arguments the program is its command line, which makes no application object: it
    // runs where there is no display.
    if (argc > 1) return iot::cli::RunFromConsole(argc, argv);
    // The window takes no arguments: the toolkit is given the program's name alone.
    int toolkitArgc = argc > 0 ? 1 : 0;
    QApplication application(toolkitArgc, argv);
    iot::app::SetUpApplication(application);
    iot::app::TFrmMain frmMain(iot::ExecutableDirectory());
    frmMain.show();
    return QApplication::exec();
}
