#include "child.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A file descriptor closed when it goes out of scope.
class Fd
{
public:
    explicit Fd(int fd = -1) : fd_(fd) {}
    ~Fd() { reset(); }
    Fd(const Fd &) = delete;
    Fd &operator=(const Fd &) = delete;
    int get() const { return fd_; }
    void reset()
    {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = -1;
    }

private:
    int fd_;
};

} // namespace

double nowMs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<double>(ts.tv_sec) * 1000.0 + static_cast<double>(ts.tv_nsec) / 1e6;
}

long peakRssKb(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.compare(0, 6, "VmHWM:") == 0)
            return std::strtol(line.c_str() + 6, nullptr, 10);
    }
    return -1;
}

double cpuTimeMs(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text;
    std::getline(stat, text);
    // The command name may hold spaces and parentheses: fields count from the last ')'.
    const auto close = text.rfind(')');
    if (close == std::string::npos)
        return -1;
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    unsigned long long utime = 0, stime = 0;
    // After the name: state is field 3; utime and stime are fields 14 and 15.
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i == 14)
            utime = std::strtoull(field.c_str(), nullptr, 10);
        else if (i == 15)
            stime = std::strtoull(field.c_str(), nullptr, 10);
    }
    if (!fields)
        return -1;
    const long ticks = sysconf(_SC_CLK_TCK);
    return ticks > 0 ? static_cast<double>(utime + stime) * 1000.0 / static_cast<double>(ticks) : -1;
}

Child::~Child()
{
    if (pid_ > 0 && !reaped_)
        end(0);
}

bool Child::start(const std::vector<std::string> &argv, const std::string &logFile, std::string *error)
{
    if (argv.empty()) {
        *error = "no command";
        return false;
    }
    std::vector<char *> args;
    for (const std::string &a : argv)
        args.push_back(const_cast<char *>(a.c_str()));
    args.push_back(nullptr);
    const std::string log = logFile.empty() ? "/dev/null" : logFile;

    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) {
        *error = std::string("pipe: ") + std::strerror(errno);
        return false;
    }
    Fd readEnd(fds[0]);
    Fd writeEnd(fds[1]);

    startedAtMs_ = nowMs();
    const pid_t pid = fork();
    if (pid < 0) {
        *error = std::string("fork: ") + std::strerror(errno);
        return false;
    }
    if (pid == 0) {
        // Only async-signal-safe calls from here to the exec.
        setpgid(0, 0);
        const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        if (out >= 0) {
            dup2(out, STDOUT_FILENO);
            dup2(out, STDERR_FILENO);
        }
        const int devNull = ::open("/dev/null", O_RDONLY);
        if (devNull >= 0)
            dup2(devNull, STDIN_FILENO);
        execvp(args[0], args.data());
        const int err = errno;
        ssize_t ignored = ::write(writeEnd.get(), &err, sizeof err);
        (void)ignored;
        _exit(127);
    }
    pid_ = pid;
    setpgid(pid, pid); // also here, so the group exists whichever side runs first
    writeEnd.reset();
    int err = 0;
    ssize_t n;
    do {
        n = ::read(readEnd.get(), &err, sizeof err);
    } while (n < 0 && errno == EINTR);
    if (n == static_cast<ssize_t>(sizeof err)) {
        *error = "cannot run " + argv[0] + ": " + std::strerror(err);
        reap(0);
        return false;
    }
    return true;
}

bool Child::reap(int options)
{
    rusage usage{};
    pid_t r;
    do {
        r = wait4(pid_, &status_, options, &usage);
    } while (r < 0 && errno == EINTR);
    if (r < 0) { // nothing left to wait for
        reaped_ = true;
        return true;
    }
    if (r != pid_)
        return false;
    reaped_ = true;
    maxRssKb_ = usage.ru_maxrss;
    return true;
}

bool Child::running()
{
    if (pid_ <= 0 || reaped_)
        return false;
    return !reap(WNOHANG);
}

std::string Child::howItEnded() const
{
    if (!reaped_)
        return "running";
    if (WIFEXITED(status_))
        return "exit:" + std::to_string(WEXITSTATUS(status_));
    if (WIFSIGNALED(status_))
        return "signal:" + std::to_string(WTERMSIG(status_));
    return "unknown";
}

void Child::end(int graceMs)
{
    if (pid_ <= 0)
        return;
    // The group: a program that starts helpers of its own takes them along.
    kill(-pid_, SIGTERM);
    const double deadline = nowMs() + graceMs;
    while (running() && nowMs() < deadline)
        usleep(10 * 1000);
    kill(-pid_, SIGKILL);
    if (!reaped_)
        reap(0);
}
