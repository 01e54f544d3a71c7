#pragma once

// What the operating system knows of this process, for the start-up figures.
namespace iot::bench {

// Milliseconds since the process was created.
double MillisecondsSinceProcessStart();
// The most memory the process has held resident (its peak working set on Windows), in KiB.
long PeakResidentKilobytes();

}  // namespace iot::bench
