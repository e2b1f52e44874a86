// Starts a program and measures it from the outside: the seconds from the launch to the first output line
// holding each mark, the CPU it uses over an idle window (all threads and the main thread alone, in percent
// of one core), its resident memory at both ends of the window and its peak. Then it asks the program to end
// (SIGTERM, which SDL turns into a quit) and waits for it.
//
//   qh_perf_probe [--mark TEXT]... [--idle-after TEXT] [--settle S] [--idle S] [--timeout S] -- PROGRAM ARGS
//
// Prints "key value" lines: "mark<N> SECONDS" (-1 when the mark never came), "cpu_total", "cpu_main",
// "rss_start_kb", "rss_end_kb", "maxrss_kb", "exit".
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Options {
    std::vector<std::string> marks;
    std::string idleAfter;
    double settle = 1;
    double idle = 5;
    double timeout = 30;
    bool echo = false;
    std::vector<char*> command;
};

double Seconds(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}

/// utime + stime in clock ticks from a /proc stat file (the command name may hold spaces).
long long CpuTicks(const std::string& path) {
    std::ifstream in(path);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    size_t close = text.rfind(')');
    if (close == std::string::npos) return -1;
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    long long utime = 0, stime = 0;
    // After the name: state is field 3; utime and stime are fields 14 and 15.
    for (int index = 3; index <= 15 && fields >> field; ++index) {
        if (index == 14) utime = std::atoll(field.c_str());
        if (index == 15) stime = std::atoll(field.c_str());
    }
    return utime + stime;
}

long long RssKb(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::atoll(line.c_str() + 6);
    return -1;
}

bool Parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        const char* v = nullptr;
        if (a == "--") {
            for (++i; i < argc; ++i)
                o.command.push_back(argv[i]);
            break;
        } else if (a == "--echo") {
            o.echo = true;
        } else if (!(v = value())) {
            return false;
        } else if (a == "--mark") {
            o.marks.push_back(v);
        } else if (a == "--idle-after") {
            o.idleAfter = v;
        } else if (a == "--settle") {
            o.settle = std::atof(v);
        } else if (a == "--idle") {
            o.idle = std::atof(v);
        } else if (a == "--timeout") {
            o.timeout = std::atof(v);
        } else {
            return false;
        }
    }
    o.command.push_back(nullptr);
    return o.command.size() > 1;
}

} // namespace

int main(int argc, char** argv) {
    Options o;
    if (!Parse(argc, argv, o)) {
        std::fprintf(stderr,
                     "usage: qh_perf_probe [--mark TEXT]... [--idle-after TEXT] [--settle S] [--idle S] "
                     "[--timeout S] [--echo] -- PROGRAM ARGS\n");
        return 2;
    }
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return 1;
    const Clock::time_point launch = Clock::now();
    pid_t pid = fork();
    if (pid < 0) return 1;
    if (pid == 0) {
        dup2(pipeFds[1], STDERR_FILENO);
        dup2(pipeFds[1], STDOUT_FILENO);
        close(pipeFds[0]);
        close(pipeFds[1]);
        execvp(o.command[0], o.command.data());
        std::perror("exec");
        _exit(127);
    }
    close(pipeFds[1]);
    fcntl(pipeFds[0], F_SETFL, O_NONBLOCK);

    std::vector<double> markTimes(o.marks.size(), -1);
    double idleMark = o.idleAfter.empty() ? 0 : -1;
    std::string pending;
    bool open = true;
    // Reads what the program wrote, timestamping each complete line; waits at most the given seconds.
    auto pump = [&](double wait) {
        pollfd p{pipeFds[0], POLLIN, 0};
        if (!open || poll(&p, 1, int(wait * 1000)) <= 0) return;
        char buffer[4096];
        ssize_t n;
        while ((n = read(pipeFds[0], buffer, sizeof buffer)) > 0) {
            double now = Seconds(launch, Clock::now());
            pending.append(buffer, size_t(n));
            size_t end;
            while ((end = pending.find('\n')) != std::string::npos) {
                std::string line = pending.substr(0, end);
                pending.erase(0, end + 1);
                if (o.echo) std::fprintf(stderr, "%8.3f %s\n", now, line.c_str());
                for (size_t i = 0; i < o.marks.size(); ++i)
                    if (markTimes[i] < 0 && line.find(o.marks[i]) != std::string::npos) markTimes[i] = now;
                if (idleMark < 0 && line.find(o.idleAfter) != std::string::npos) idleMark = now;
            }
        }
        if (n == 0) open = false;
    };
    auto elapsed = [&] { return Seconds(launch, Clock::now()); };

    while (idleMark < 0 && elapsed() < o.timeout && open)
        pump(0.05);
    const std::string stat = "/proc/" + std::to_string(pid) + "/stat";
    const std::string mainStat = "/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/stat";
    double cpuTotal = -1, cpuMain = -1;
    long long rssStart = -1, rssEnd = -1;
    if (idleMark >= 0) {
        while (elapsed() < idleMark + o.settle && open)
            pump(0.05);
        long long total0 = CpuTicks(stat), main0 = CpuTicks(mainStat);
        rssStart = RssKb(pid);
        Clock::time_point from = Clock::now();
        while (Seconds(from, Clock::now()) < o.idle && open)
            pump(0.05);
        long long total1 = CpuTicks(stat), main1 = CpuTicks(mainStat);
        rssEnd = RssKb(pid);
        double ticks = double(sysconf(_SC_CLK_TCK)) * Seconds(from, Clock::now());
        if (total0 >= 0 && total1 >= 0) cpuTotal = 100.0 * double(total1 - total0) / ticks;
        if (main0 >= 0 && main1 >= 0) cpuMain = 100.0 * double(main1 - main0) / ticks;
    }
    kill(pid, SIGTERM);
    Clock::time_point asked = Clock::now();
    int status = 0;
    rusage usage{};
    while (wait4(pid, &status, WNOHANG, &usage) == 0) {
        pump(0.05);
        if (Seconds(asked, Clock::now()) > 15) kill(pid, SIGKILL);
    }
    while (open)
        pump(0.05);
    for (size_t i = 0; i < markTimes.size(); ++i)
        std::printf("mark%zu %.4f\n", i, markTimes[i]);
    std::printf("cpu_total %.2f\ncpu_main %.2f\n", cpuTotal, cpuMain);
    std::printf("rss_start_kb %lld\nrss_end_kb %lld\nmaxrss_kb %ld\n", rssStart, rssEnd, usage.ru_maxrss);
    std::printf("exit %d\n", WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
    return 0;
}
