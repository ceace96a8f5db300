// Cold start of the host program against the floor of a bare Qt Quick window of the same size
// (one text, one button; bench/bare_window): each program is started until it exits on its first
// rendered frame, several times, interleaved. Each prints that frame's time on the monotonic clock,
// so the medians are from spawn to the frame: tearing down a process is not part of starting it
// (the times to exit are printed too). Prints both medians, their ratio, both peak resident sizes
// (the child's ru_maxrss), and the host's time to its first screen after the splash (--self-test)
// for reference.
//
// Use (both programs see the same environment; the host needs a display and a key chain):
//   QT_QPA_PLATFORM=offscreen tests/support/with-keyring.sh build/bench/cold_start_bench
//   xvfb-run -a tests/support/with-keyring.sh build/bench/cold_start_bench [--runs N] [host bare]
// Without paths the programs are looked up next to this one (the host also in ../host/).
// The host runs with a throw-away XDG_DATA_HOME; one unmeasured start of each comes first.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

extern char **environ;

namespace fs = std::filesystem;

namespace {

struct Run {
    double ms = 0;      // spawn to exit
    double frameMs = 0; // spawn to the frame the program reported
    long maxRssKb = 0;
};

double nowMs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

// The monotonic time of the frame a program printed ("frame-monotonic-ns N"), in ms; 0 if none.
double reportedFrameMs(const fs::path &outFile)
{
    std::ifstream in(outFile);
    std::string word;
    long long ns = 0;
    while (in >> word)
        if (word == "frame-monotonic-ns" && in >> ns)
            return ns / 1e6;
    return 0;
}

// Starts the program, waits for it to exit, and gives its wall time, the time to the frame it
// reported and its peak resident size; its standard error goes to errFile, shown when it fails.
Run runOnce(const std::vector<std::string> &argv, const std::vector<std::string> &env, const fs::path &errFile)
{
    const fs::path outFile = errFile.parent_path() / "stdout.txt";
    std::vector<char *> args;
    for (const auto &a : argv)
        args.push_back(const_cast<char *>(a.c_str()));
    args.push_back(nullptr);
    std::vector<char *> envp;
    for (const auto &e : env)
        envp.push_back(const_cast<char *>(e.c_str()));
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);

    const double start = nowMs();
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        std::fprintf(stderr, "cannot start %s: %s\n", args[0], std::strerror(rc));
        std::exit(2);
    }
    int status = 0;
    rusage usage{};
    while (wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    const double elapsed = nowMs() - start;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s failed (status %d); its errors:\n", args[0], status);
        std::ifstream in(errFile);
        std::fputs(std::string(std::istreambuf_iterator<char>(in), {}).c_str(), stderr);
        std::exit(2);
    }
    const double frame = reportedFrameMs(outFile);
    if (frame <= 0) {
        std::fprintf(stderr, "%s did not report its frame\n", args[0]);
        std::exit(2);
    }
    return {elapsed, frame - start, usage.ru_maxrss};
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

long maxOf(const std::vector<Run> &runs)
{
    long m = 0;
    for (const auto &r : runs)
        m = std::max(m, r.maxRssKb);
    return m;
}

std::vector<double> times(const std::vector<Run> &runs, double Run::*figure = &Run::frameMs)
{
    std::vector<double> t;
    for (const auto &r : runs)
        t.push_back(r.*figure);
    return t;
}

fs::path findNextTo(const fs::path &dir, const std::vector<fs::path> &candidates)
{
    for (const auto &c : candidates)
        if (fs::exists(dir / c))
            return fs::canonical(dir / c);
    return {};
}

} // namespace

int main(int argc, char *argv[])
{
    int runs = 7;
    std::vector<std::string> paths;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--runs" && i + 1 < argc)
            runs = std::max(1, std::atoi(argv[++i]));
        else
            paths.push_back(a);
    }
    const fs::path self = fs::canonical("/proc/self/exe").parent_path();
    fs::path host, bare;
    if (paths.size() == 2) {
        host = fs::absolute(paths[0]);
        bare = fs::absolute(paths[1]);
    } else if (paths.empty()) {
        host = findNextTo(self, {"brindle_go", "../host/brindle_go"});
        bare = findNextTo(self, {"bare_quick_window"});
    } else {
        std::fprintf(stderr, "usage: %s [--runs N] [host bare]\n", argv[0]);
        return 2;
    }
    if (host.empty() || bare.empty()) {
        std::fprintf(stderr, "brindle_go or bare_quick_window not found next to %s\n", self.c_str());
        return 2;
    }

    char tmpl[] = "/tmp/brindle-cold-start.XXXXXX";
    if (!mkdtemp(tmpl)) {
        std::perror("mkdtemp");
        return 2;
    }
    const fs::path work = tmpl;
    fs::create_directories(work / "data");
    std::vector<std::string> env;
    for (char **e = environ; *e; ++e)
        if (std::strncmp(*e, "XDG_DATA_HOME=", 14) != 0)
            env.emplace_back(*e);
    env.push_back("XDG_DATA_HOME=" + (work / "data").string());
    const fs::path errFile = work / "stderr.txt";

    const std::vector<std::string> hostFirstFrame{host.string(), "--exit-on-first-frame"};
    const std::vector<std::string> hostFirstScreen{host.string(), "--self-test"};
    const std::vector<std::string> bareFirstFrame{bare.string()};

    // The first start of each writes what later starts only read (version key, caches).
    runOnce(hostFirstFrame, env, errFile);
    runOnce(hostFirstScreen, env, errFile);
    runOnce(bareFirstFrame, env, errFile);

    std::vector<Run> hostRuns, screenRuns, bareRuns;
    for (int i = 0; i < runs; ++i) {
        hostRuns.push_back(runOnce(hostFirstFrame, env, errFile));
        bareRuns.push_back(runOnce(bareFirstFrame, env, errFile));
        screenRuns.push_back(runOnce(hostFirstScreen, env, errFile));
    }
    fs::remove_all(work);

    const double hostMs = median(times(hostRuns));
    const double bareMs = median(times(bareRuns));
    const long hostRss = maxOf(hostRuns);
    const long bareRss = maxOf(bareRuns);
    std::printf("runs each:                    %d (interleaved, after one unmeasured start)\n", runs);
    std::printf("host, first frame (median):   %.1f ms\n", hostMs);
    std::printf("bare window (median):         %.1f ms\n", bareMs);
    std::printf("ratio host / bare:            %.2f (goal <= 1.30)\n", hostMs / bareMs);
    const double hostExit = median(times(hostRuns, &Run::ms)), bareExit = median(times(bareRuns, &Run::ms));
    std::printf("to exit instead (medians):    host %.1f ms, bare %.1f ms, ratio %.2f\n", hostExit, bareExit,
                hostExit / bareExit);
    std::printf("host peak RSS:                %.1f MB\n", hostRss / 1024.0);
    std::printf("bare peak RSS:                %.1f MB\n", bareRss / 1024.0);
    std::printf("RSS host - bare:              %.1f MB (goal <= 40)\n", (hostRss - bareRss) / 1024.0);
    std::printf("host, first screen (median):  %.1f ms, peak RSS %.1f MB\n", median(times(screenRuns)),
                maxOf(screenRuns) / 1024.0);
    std::printf("all runs (ms): host");
    for (double t : times(hostRuns))
        std::printf(" %.0f", t);
    std::printf(" | bare");
    for (double t : times(bareRuns))
        std::printf(" %.0f", t);
    std::printf(" | first screen");
    for (double t : times(screenRuns))
        std::printf(" %.0f", t);
    std::printf("\n");
    return 0;
}
