#pragma once

// This benchmark program run anew in a child process for one measured job, so that only the
// job's own memory counts: its time on the clock and on the processor, and its peak resident
// memory as the child itself saw it. (The system's account of a child's peak, ru_maxrss, also
// holds the peak of the process it was forked from, the benchmark with all it made.)

#include <string>
#include <vector>

namespace navisaz::bench {

struct ChildRun {
    double seconds = 0;     // on the clock
    double cpuSeconds = 0;  // of the processor, user and system: what other work on the machine
                            // takes from the clock does not count here
    long peakBytes = -1;    // -1 when the job failed
};

// Runs this program with the arguments and waits for it.
ChildRun RunThisProgramAnew(const std::vector<std::string>& arguments);

// In the child, at the end of its job: hands the peak resident memory of this program to the
// parent that is waiting for it.
void ReportPeakMemory();

}  // namespace navisaz::bench
