/*
 * Measures the age of the current process and its peak resident memory, once through the Windows
 * API and once through /proc and POSIX calls. Both versions get the age by subtracting the
 * recorded creation time from the present on the same time base, so time spent before main counts
 * too.
 */
#include "bench/ProcessFigures.h"

#ifdef _WIN32
#include <windows.h>
// After windows.h, which it needs.
#include <psapi.h>
#else
#include <sys/resource.h>
#include <unistd.h>

#include <ctime>
#include <fstream>
#include <sstream>
#include <string>
#endif

namespace iot::bench {

#ifdef _WIN32

namespace {
// In units of 100 ns.
ULONGLONG Ticks(const FILETIME& time) {
    return (ULONGLONG(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}
}  // namespace

double MillisecondsSinceProcessStart() {
    FILETIME created, exited, kernel, user, now;
    GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user);
    GetSystemTimePreciseAsFileTime(&now);
    // 10,000 units of 100 ns make a millisecond: a difference of 2,500,000 gives 250.0.
    return static_cast<double>(Ticks(now) - Ticks(created)) / 10000.0;
}

long PeakResidentKilobytes() {
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
    return static_cast<long>(counters.PeakWorkingSetSize / 1024);
}

#else

namespace {

// Seconds since boot at which this process started, from the kernel's own record.
double ProcessStartSeconds() {
    std::ifstream statFile("/proc/self/stat");
    std::string stat((std::istreambuf_iterator<char>(statFile)), std::istreambuf_iterator<char>());
    // The program name, field 2, may itself hold spaces or ')', so counting starts after the last
    // ')', at field 3.
    std::istringstream fields(stat.substr(stat.rfind(')') + 2));
    std::string field;
    // Ends with field 22, the start time in clock ticks: at 100 a second, 12345 becomes 123.45 s.
    for (int i = 3; i <= 22 && fields >> field; ++i) {
    }
    return std::stod(field) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

double SecondsSinceBoot() {
    timespec now{};
    // This clock also counts time suspended, as the kernel's start time does.
    clock_gettime(CLOCK_BOOTTIME, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

}  // namespace

double MillisecondsSinceProcessStart() {
    return (SecondsSinceBoot() - ProcessStartSeconds()) * 1000.0;
}

long PeakResidentKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

#endif

}  // namespace iot::bench
