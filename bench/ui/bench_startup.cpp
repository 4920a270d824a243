// Cold start of the desktop program: from starting the process to its first
// window mapped on the X display, against the same for a bare Qt Widgets
// window (the program `barewindow` beside this one), which is what Qt itself
// costs. The benchmark starts a private Xvfb of its own, watches the root
// window for the map of a new top-level window, then kills the program; the
// counter processor_ms is the processor time the program had used by then.
// Each iteration is one start. The machine's load moves both figures, so
// compare them from repetitions run in turns:
//   bench_startup --benchmark_repetitions=20 --benchmark_enable_random_interleaving=true

#include <benchmark/benchmark.h>

#include <xcb/xcb.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int MapTimeoutMs = 20000; // a start that maps nothing in 20 s is a failure

std::filesystem::path programFolder() {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path();
}

// A private X server for the benchmark's whole run.
class PrivateXServer {
public:
    PrivateXServer() {
        int ready[2];
        if (pipe(ready) != 0)
            throw std::runtime_error("no pipe for Xvfb");
        m_pid = fork();
        if (m_pid == 0) {
            close(ready[0]);
            const std::string fd = std::to_string(ready[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24",
                   "-nolisten", "tcp", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(ready[1]);
        // Xvfb writes its display number once it accepts clients.
        std::string number;
        char c = 0;
        while (read(ready[0], &c, 1) == 1 && c != '\n')
            number += c;
        close(ready[0]);
        if (number.empty())
            throw std::runtime_error(
                "Xvfb did not start (is it installed? scripts/setup installs it)");
        m_display = ":" + number;
    }
    ~PrivateXServer() {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
        }
    }
    const std::string& display() const { return m_display; }

private:
    pid_t m_pid = -1;
    std::string m_display;
};

// The root window's watcher: every top-level window that is mapped, unmapped
// or destroyed on the display.
class RootWatcher {
public:
    explicit RootWatcher(const std::string& display)
        : m_connection(xcb_connect(display.c_str(), nullptr)) {
        if (xcb_connection_has_error(m_connection))
            throw std::runtime_error("cannot connect to " + display);
        xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(m_connection, screen->root, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(m_connection);
    }
    ~RootWatcher() { xcb_disconnect(m_connection); }

    // Waits for the next event of `type` (XCB_MAP_NOTIFY, XCB_DESTROY_NOTIFY);
    // false after the timeout.
    bool waitFor(uint8_t type, int timeoutMs) {
        const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
        pollfd watched{xcb_get_file_descriptor(m_connection), POLLIN, 0};
        for (;;) {
            while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection)) {
                const uint8_t kind = event->response_type & 0x7f;
                std::free(event);
                if (kind == type)
                    return true;
            }
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now())
                    .count();
            if (left <= 0 || xcb_connection_has_error(m_connection))
                return false;
            poll(&watched, 1, static_cast<int>(left));
        }
    }

    // Forgets what is queued: the windows of an earlier start.
    void drain() {
        xcb_flush(m_connection);
        while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection))
            std::free(event);
    }

private:
    xcb_connection_t* m_connection;
};

struct Display {
    PrivateXServer server;
    RootWatcher watcher{server.display()};
};

Display& display() {
    static Display shared;
    return shared;
}

pid_t start(const std::filesystem::path& program, const std::string& displayName) {
    const pid_t pid = fork();
    if (pid == 0) {
        setenv("DISPLAY", displayName.c_str(), 1);
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        // The programs' own notes (no runtime folder, ...) are not what is measured.
        if (const int quiet = open("/dev/null", O_WRONLY); quiet >= 0)
            dup2(quiet, STDERR_FILENO);
        const std::string path = program.string();
        execl(path.c_str(), path.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    return pid;
}

// The processor time the program has used so far, all its threads, in ms:
// less moved by the machine's load than the time to the map.
double processorTimeMs(pid_t pid) {
    double total = 0;
    std::error_code error;
    const std::filesystem::path tasks = "/proc/" + std::to_string(pid) + "/task";
    for (const auto& task : std::filesystem::directory_iterator(tasks, error)) {
        std::ifstream schedstat(task.path() / "schedstat");
        double onProcessorNs = 0;
        if (schedstat >> onProcessorNs)
            total += onProcessorNs / 1e6;
    }
    return total;
}

void stop(pid_t pid) {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

// One start per iteration: the time from fork to the first window mapped.
void startToFirstMappedWindow(benchmark::State& state, const char* programName) {
    const std::filesystem::path program = programFolder() / programName;
    if (!std::filesystem::exists(program)) {
        state.SkipWithError((program.string() + " is not built").c_str());
        return;
    }
    Display& x = display();
    double processorMs = 0;
    for (auto _ : state) {
        x.watcher.drain();
        const auto begin = Clock::now();
        const pid_t pid = start(program, x.server.display());
        const bool mapped = x.watcher.waitFor(XCB_MAP_NOTIFY, MapTimeoutMs);
        const auto end = Clock::now();
        processorMs += processorTimeMs(pid);
        stop(pid);
        // The killed program's windows go before the next start.
        x.watcher.waitFor(XCB_DESTROY_NOTIFY, 1000);
        if (!mapped) {
            state.SkipWithError("no window was mapped");
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(end - begin).count());
    }
    state.counters["processor_ms"] = benchmark::Counter(processorMs / state.iterations());
}

void BareQtWindow(benchmark::State& state) {
    startToFirstMappedWindow(state, "barewindow");
}
BENCHMARK(BareQtWindow)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

void NorixDesign(benchmark::State& state) {
    startToFirstMappedWindow(state, "norix-design");
}
BENCHMARK(NorixDesign)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace
