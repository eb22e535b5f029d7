#pragma once
// The program under test: started by fork and exec in a process group of its own, timed
// from just before the fork, and ended with SIGTERM, then SIGKILL.

#include <sys/types.h>

#include <string>
#include <vector>

class Child
{
public:
    Child() = default;
    ~Child(); // ends the process group if it still runs
    Child(const Child &) = delete;
    Child &operator=(const Child &) = delete;

    // Starts argv[0] (searched in PATH) with its standard output and error going to
    // logFile (appended; /dev/null when empty). Returns false with *error set when the
    // fork or the exec fails.
    bool start(const std::vector<std::string> &argv, const std::string &logFile, std::string *error);

    pid_t pid() const { return pid_; }
    // Monotonic time, in ms, taken just before the fork.
    double startedAtMs() const { return startedAtMs_; }
    // Whether the process is still running; reaps it (and records how it ended) if not.
    bool running();
    // "exit:N", "signal:N" or "running".
    std::string howItEnded() const;

    // SIGTERM to the group, SIGKILL after graceMs; waits for the process.
    void end(int graceMs);
    // The process's own peak resident set in kB as the kernel reported it when the
    // process was reaped (wait4), or -1 before that.
    long reapedMaxRssKb() const { return maxRssKb_; }

private:
    pid_t pid_ = -1;
    double startedAtMs_ = 0;
    bool reaped_ = false;
    int status_ = 0;
    long maxRssKb_ = -1;

    bool reap(int options);
};

// Monotonic clock in ms.
double nowMs();

// The VmHWM (peak resident set) of a process in kB, or -1 when it cannot be read.
long peakRssKb(pid_t pid);

// CPU time (user and system) a process has used so far in ms, or -1.
double cpuTimeMs(pid_t pid);
