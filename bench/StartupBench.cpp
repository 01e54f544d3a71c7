// Builds the program's window the way the entry does, with the settings of the directory given,
// and reports how long after the process started the window was shown, and the peak memory.
#include "app/Application.h"
#include "app/Main.h"

#include <QApplication>
#include <QTimer>

#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// Seconds since boot at which this process started, from the kernel's own record.
double ProcessStartSeconds() {
    std::ifstream statFile("/proc/self/stat");
    std::string stat((std::istreambuf_iterator<char>(statFile)), std::istreambuf_iterator<char>());
    std::istringstream fields(stat.substr(stat.rfind(')') + 2));
    std::string field;
    for (int i = 3; i <= 22 && fields >> field; ++i) {
    }
    return std::stod(field) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

double SecondsSinceBoot() {
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: startup_bench SETTINGS_DIRECTORY\n");
        return 2;
    }
    QApplication application(argc, argv);
    iot::app::SetUpApplication(application);
    iot::app::TFrmMain window{std::filesystem::path(argv[1])};
    window.show();
    QTimer::singleShot(0, [&] {
        const double shownMs = (SecondsSinceBoot() - ProcessStartSeconds()) * 1000.0;
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        std::printf("start_to_shown_ms=%.0f peak_rss_kb=%ld connected=%s\n", shownMs,
                    usage.ru_maxrss, window.DMMain()->IODB.Connected() ? "yes" : "no");
        application.quit();
    });
    return application.exec();
}
