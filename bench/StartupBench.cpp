// bench_startup: zeph-config from process start to its first ArtPoll on the
// wire, against an empty Qt window from process start to its first paint
// (bench_empty_window), both started the same way (offscreen, with a fresh
// settings folder), on the computer side of scripts/privnet:
//
//   scripts/privnet -- bench_startup [--runs R] [--program PATH] [--empty-window PATH]
//
// A socket that shares UDP 6454 catches the poll (a broadcast reaches every
// socket on the port); the helper prints a line at its first paint. The
// median of R runs of each (default 7), taken in turn. Standard library and
// POSIX only, so that this program's own start costs nothing measured.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <optional>
#include <thread>

#include "Figures.h"
#include "Kernel.h"

extern char** environ;

using namespace zeph::bench;
namespace fs = std::filesystem;

namespace {

constexpr int kArtNetPort = 6454;
constexpr int kGiveUpMs = 20000;  // for the poll or the paint
constexpr int kExitMs = 10000;    // for the program to quit by itself

struct Options {
    int runs = 7;
    fs::path program;
    fs::path emptyWindow;
};

std::optional<Options> parse(int argc, char** argv) {
    std::error_code ignored;
    const fs::path here = fs::canonical("/proc/self/exe", ignored).parent_path();
    Options o{7, here / ".." / "src" / "app" / "zeph-config", here / "bench_empty_window"};
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string arg = argv[i];
        if (arg == "--runs") o.runs = std::atoi(argv[i + 1]);
        else if (arg == "--program") o.program = argv[i + 1];
        else if (arg == "--empty-window") o.emptyWindow = argv[i + 1];
        else return std::nullopt;
    }
    if (argc % 2 == 0 || o.runs <= 0) return std::nullopt;
    return o;
}

// The environment of the children: this one, offscreen, with settings and
// runtime files in `folder`.
std::vector<std::string> childEnvironment(const fs::path& folder) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        if (entry.rfind("QT_QPA_PLATFORM=", 0) != 0 && entry.rfind("XDG_CONFIG_HOME=", 0) != 0 &&
            entry.rfind("XDG_RUNTIME_DIR=", 0) != 0)
            env.push_back(entry);
    }
    env.push_back("QT_QPA_PLATFORM=offscreen");
    env.push_back("XDG_CONFIG_HOME=" + folder.string());
    env.push_back("XDG_RUNTIME_DIR=" + folder.string());
    return env;
}

struct Child {
    pid_t pid = -1;
    int output = -1;  // its standard output, read end
};

// Starts `program` with `args`; its standard output goes to a pipe, its
// standard error to `errors` (shown when a run fails).
Child spawn(const fs::path& program, const std::vector<std::string>& args,
            const std::vector<std::string>& env, const fs::path& errors) {
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errors.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<std::string> argvText{program.string()};
    argvText.insert(argvText.end(), args.begin(), args.end());
    std::vector<char*> argvPointers, envPointers;
    for (auto& a : argvText) argvPointers.push_back(a.data());
    argvPointers.push_back(nullptr);
    std::vector<std::string> envCopy = env;
    for (auto& e : envCopy) envPointers.push_back(e.data());
    envPointers.push_back(nullptr);
    Child c;
    if (::posix_spawn(&c.pid, argvText[0].c_str(), &actions, nullptr, argvPointers.data(),
                      envPointers.data()) != 0)
        c.pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    c.output = pipeFds[0];
    return c;
}

// Waits for the child to end, for at most kExitMs, then stops it. False when
// it had to be stopped or did not end well.
bool reap(Child& c) {
    int status = 0;
    bool stopped = false;
    const Clock::time_point start = Clock::now();
    while (::waitpid(c.pid, &status, WNOHANG) == 0) {
        if (!stopped && elapsedMs(start, Clock::now()) > kExitMs) {
            ::kill(c.pid, SIGTERM);
            stopped = true;
        } else if (stopped && elapsedMs(start, Clock::now()) > kExitMs + 2000) {
            ::kill(c.pid, SIGKILL);
        }
        ::usleep(5000);
    }
    ::close(c.output);
    return !stopped && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Waits on fd until `done` says the awaited datagram or line has come; ms
// since `start`, or nothing after kGiveUpMs.
template <class Done>
std::optional<double> awaitOn(int fd, Clock::time_point start, Done&& done) {
    for (;;) {
        const double waited = elapsedMs(start, Clock::now());
        if (waited >= kGiveUpMs) return std::nullopt;
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, int(kGiveUpMs - waited)) <= 0) return std::nullopt;
        const Clock::time_point at = Clock::now();
        const int verdict = done();  // 1: it came, 0: not yet, -1: never will
        if (verdict > 0) return elapsedMs(start, at);
        if (verdict < 0) return std::nullopt;
    }
}

// What a run shares: the children's environment and where their standard
// error goes.
struct Runs {
    std::vector<std::string> env;
    fs::path errors;

    // Shows what `program` wrote to standard error in a failed run.
    void failed(const fs::path& program, const char* what) const {
        std::fprintf(stderr, "bench_startup: %s: %s; its standard error:\n%s", program.c_str(), what,
                     readSmallFile(errors.c_str()).c_str());
    }
};

// ms from spawning zeph-config to its first ArtPoll on `detector`.
std::optional<double> firstPoll(const Options& o, int detector, const Runs& runs) {
    std::uint8_t buffer[1500];
    while (::recv(detector, buffer, sizeof buffer, MSG_DONTWAIT) >= 0) {
    }  // what the rig still sent the run before
    const Clock::time_point start = Clock::now();
    Child c = spawn(o.program, {"--quit-after", "1"}, runs.env, runs.errors);
    if (c.pid < 0) return std::nullopt;
    const auto ms = awaitOn(detector, start, [&] {
        const ssize_t n = ::recv(detector, buffer, sizeof buffer, MSG_DONTWAIT);
        return n > 0 && isArtPoll(buffer, std::size_t(n)) ? 1 : 0;
    });
    // Drain its standard output ("N nodes listed") so that it never blocks.
    std::thread drain([fd = c.output] {
        char b[256];
        while (::read(fd, b, sizeof b) > 0) {
        }
    });
    const bool ended = reap(c);
    drain.join();
    if (!ms) runs.failed(o.program, "no poll arrived");
    else if (!ended) runs.failed(o.program, "did not end well by itself");
    return ms;
}

// ms from spawning the empty window to its "painted" line.
std::optional<double> firstPaint(const Options& o, const Runs& runs) {
    const Clock::time_point start = Clock::now();
    Child c = spawn(o.emptyWindow, {}, runs.env, runs.errors);
    if (c.pid < 0) return std::nullopt;
    std::string line;
    const auto ms = awaitOn(c.output, start, [&] {
        char b[64];
        const ssize_t n = ::read(c.output, b, sizeof b);
        if (n <= 0) return -1;  // ended without a paint
        line.append(b, std::size_t(n));
        return line.find("painted\n") != std::string::npos ? 1 : 0;
    });
    if (!reap(c) || !ms) runs.failed(o.emptyWindow, ms ? "did not end well" : "never painted");
    return ms;
}

std::string spread(const std::vector<double>& v) {
    const auto [lo, hi] = std::minmax_element(v.begin(), v.end());
    return "median of " + std::to_string(v.size()) + " runs, " + std::to_string(int(*lo + 0.5)) + "-" +
           std::to_string(int(*hi + 0.5)) + " ms";
}

}  // namespace

int main(int argc, char** argv) {
    const std::optional<Options> options = parse(argc, argv);
    if (!options) {
        std::fprintf(stderr, "usage: scripts/privnet -- bench_startup [--runs R] [--program PATH] "
                             "[--empty-window PATH]\n");
        return 2;
    }
    // zeph-config polls every usable interface's network: only the private one.
    if (!std::getenv("PRIVNET_ADDRESS")) {
        std::fprintf(stderr, "bench_startup: runs on the computer side of scripts/privnet\n");
        return 2;
    }
    for (const fs::path& p : {options->program, options->emptyWindow}) {
        if (::access(p.c_str(), X_OK) != 0) {
            std::fprintf(stderr, "bench_startup: no program %s\n", p.c_str());
            return 2;
        }
    }
    std::string error;
    const int detector = openSharedUdpSocket(kArtNetPort, 0, &error);
    if (detector < 0) {
        std::fprintf(stderr, "bench_startup: %s\n", error.c_str());
        return 2;
    }
    std::error_code ignored;
    const fs::path base = std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp";
    std::string pattern = (base / "bench_startup.XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
        std::fprintf(stderr, "bench_startup: no temporary folder in %s\n", base.c_str());
        return 2;
    }
    const fs::path folder = pattern;
    const Runs runs{childEnvironment(folder), folder / "stderr.txt"};

    header("bench_startup: build = " + buildDescription() + ", program = " +
           fs::weakly_canonical(options->program, ignored).string() + " --quit-after 1, reference = " +
           fs::weakly_canonical(options->emptyWindow, ignored).string() +
           ", offscreen, settings in a fresh folder; each timed from spawning the process");
    std::vector<double> polls, paints;
    for (int run = 0; run < options->runs; ++run) {
        if (const auto ms = firstPaint(*options, runs)) paints.push_back(*ms);
        if (const auto ms = firstPoll(*options, detector, runs)) polls.push_back(*ms);
    }
    ::close(detector);
    fs::remove_all(folder, ignored);
    if (polls.empty() || paints.empty()) {
        std::fprintf(stderr, "bench_startup: %s\n",
                     polls.empty() ? "no poll of zeph-config arrived" : "the empty window never painted");
        return 1;
    }
    figure("startup.first_poll", median(polls), "ms", "zeph-config, " + spread(polls));
    figure("startup.empty_window_paint", median(paints), "ms", "an empty QWidget, " + spread(paints));
    header("summary: start-up (informative)");
    figure("ratio.startup", median(polls) / median(paints), "x empty window",
           "goal <= 1.5; first poll on the wire vs first paint");
    return 0;
}
