// Builds the program's window the way the entry does, with the settings of the directory given,
// and reports how long after the process started the window was shown, and the peak memory.
#include "app/Application.h"
#include "app/Main.h"
#include "bench/ProcessFigures.h"

#include <QApplication>
#include <QStringList>
#include <QTimer>

#include <cstdio>
#include <filesystem>

int main(int argc, char** argv) {
    QApplication application(argc, argv);  // takes Qt's own arguments, such as -platform
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() != 2) {
        std::fprintf(stderr, "usage: startup_bench SETTINGS_DIRECTORY\n");
        return 2;
    }
    iot::app::SetUpApplication(application);
    iot::app::TFrmMain window{std::filesystem::path(arguments[1].toStdU16String())};
    window.show();
    QTimer::singleShot(0, [&] {
        std::printf("start_to_shown_ms=%.0f peak_rss_kb=%ld connected=%s\n",
                    iot::bench::MillisecondsSinceProcessStart(),
                    iot::bench::PeakResidentKilobytes(),
                    window.DMMain()->IODB.Connected() ? "yes" : "no");
        std::fflush(stdout);
        application.quit();
    });
    return application.exec();
}
