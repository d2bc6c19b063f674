/*
 * Runs this benchmark program again, from /proc/self/exe, in a forked child, and measures it. The
 * parent passes the write end of a pipe to the child through an environment variable. The child's
 * ReportPeakMemory writes its VmHWM peak into that pipe. The parent then reads it, waits with
 * wait4 for the child's processor time, and accepts the peak only when the child exits with status
 * 0.
 */
#include "child_run.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace navisaz::bench {

namespace {

constexpr const char* PeakDescriptor = "NAVISAZ_BENCH_PEAK_FD";

// The peak resident memory of this program image, from the system's own account of it.
long PeakOfThisProgram() {
    // VmHWM is the process's resident high-water mark, given in kB. This returns -1 when the line
    // is missing.
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0)
            return std::atol(line.c_str() + 6) * 1024L;  // in kB
    }
    return -1;
}

double Seconds(const timeval& t) {
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
}

}  // namespace

ChildRun RunThisProgramAnew(const std::vector<std::string>& arguments) {
    ChildRun run;
    int report[2];
    if (::pipe(report) != 0)
        return run;
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(report[0]);
        ::setenv(PeakDescriptor, std::to_string(report[1]).c_str(), 1);
        // argv[0] is only a display name; execv takes the program from /proc/self/exe.
        std::vector<char*> argv{const_cast<char*>("navisaz-bench-child")};
        for (const std::string& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        ::execv("/proc/self/exe", argv.data());
        ::_exit(127);
    }
    ::close(report[1]);
    long peak = -1;
    // The parent closed its write end, so this read returns early and leaves peak at -1 if the
    // child exits without reporting.
    if (::read(report[0], &peak, sizeof peak) != sizeof peak)
        peak = -1;
    ::close(report[0]);
    int status = 0;
    rusage usage{};
    ::wait4(child, &status, 0, &usage);
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.cpuSeconds = Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
    // The peak is kept only for a clean exit; otherwise it stays at -1.
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0)
        run.peakBytes = peak;
    return run;
}

void ReportPeakMemory() {
    const char* descriptor = std::getenv(PeakDescriptor);
    // Without the variable this process is not a measured child, so nothing is reported.
    if (!descriptor)
        return;
    const long peak = PeakOfThisProgram();
    const int fd = std::atoi(descriptor);
    if (::write(fd, &peak, sizeof peak) != sizeof peak)
        std::perror("reporting the peak memory");
    ::close(fd);
}

}  // namespace navisaz::bench
