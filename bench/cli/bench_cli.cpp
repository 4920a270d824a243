// norix-cli as scripts run it: 300 project files computed to JSON by one
// process (the folder given to compute, JSON Lines out) against 300 separate
// `compute FILE --json` processes, and one process for one file. The
// projects are the fixtures that run, copied round-robin into a temporary
// folder; the output goes to /dev/null. "speedup" is the time of the 300
// processes over that of the one process, measured in the same benchmark.

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

constexpr int ProjectCount = 300;

const std::filesystem::path& projectFolder() {
    static const std::filesystem::path folder = [] {
        const auto path = std::filesystem::temp_directory_path() /
                          ("norix-bench-cli-" + std::to_string(getpid()));
        std::filesystem::create_directories(path);
        std::vector<std::filesystem::path> fixtures;
        for (const auto& entry : std::filesystem::directory_iterator(NORIX_FIXTURES_DIR))
            if (entry.path().extension() == ".sro" && entry.path().filename() != "short.sro")
                fixtures.push_back(entry.path());
        std::sort(fixtures.begin(), fixtures.end());
        for (int i = 0; i < ProjectCount; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "project-%03d.sro", i);
            std::filesystem::copy_file(fixtures[static_cast<std::size_t>(i) % fixtures.size()],
                                       path / name,
                                       std::filesystem::copy_options::overwrite_existing);
        }
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(projectFolder(), ignored);
        });
        return path;
    }();
    return folder;
}

std::vector<std::string> projectFiles() {
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(projectFolder()))
        files.push_back(entry.path().string());
    std::sort(files.begin(), files.end());
    return files;
}

// Runs norix-cli with the arguments, its output to /dev/null; false when it
// could not start or did not exit normally.
bool runCli(std::vector<std::string> args) {
    args.insert(args.begin(), NORIX_CLI);
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int started = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (started != 0)
        return false;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status);
}

double seconds(const std::chrono::steady_clock::time_point& since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

void BM_OneProcessForAFolderOf300(benchmark::State& state) {
    const std::string folder = projectFolder().string();
    for (auto _ : state)
        if (!runCli({"compute", folder, "--json", "--decimal", "."}))
            state.SkipWithError("norix-cli did not run");
    state.counters["files"] = ProjectCount;
}
BENCHMARK(BM_OneProcessForAFolderOf300)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_300SeparateProcesses(benchmark::State& state) {
    const std::vector<std::string> files = projectFiles();
    for (auto _ : state)
        for (const std::string& file : files)
            if (!runCli({"compute", file, "--json", "--decimal", "."}))
                state.SkipWithError("norix-cli did not run");
}
BENCHMARK(BM_300SeparateProcesses)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_OneProcessForOneFile(benchmark::State& state) {
    const std::string file = projectFiles().front();
    for (auto _ : state)
        if (!runCli({"compute", file, "--json", "--decimal", "."}))
            state.SkipWithError("norix-cli did not run");
}
BENCHMARK(BM_OneProcessForOneFile)->Unit(benchmark::kMillisecond)->Iterations(50);

void BM_BatchSpeedup(benchmark::State& state) {
    const std::string folder = projectFolder().string();
    const std::vector<std::string> files = projectFiles();
    double batch = 0, separate = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        runCli({"compute", folder, "--json", "--decimal", "."});
        batch += seconds(start);
        start = std::chrono::steady_clock::now();
        for (const std::string& file : files)
            runCli({"compute", file, "--json", "--decimal", "."});
        separate += seconds(start);
    }
    state.counters["speedup"] = separate / batch;
}
BENCHMARK(BM_BatchSpeedup)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
