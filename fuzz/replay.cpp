// The fuzz targets' entry points built with the ordinary compiler, as regression tests:
//   fuzz_replay <target> [folder or file]...
// runs the empty input (as libFuzzer does first), then every file of the given folders
// (the target's seed corpus and its kept findings) and every file given in name order,
// each once, in one process as a fuzzing run would. A folder or file given that is
// missing, or a folder without files, fails the replay before it runs: seeds and findings
// that are gone would otherwise pass as nothing to replay. An unjoined seam, a crash, an
// input that runs longer than the time limit or asks for more memory than a fuzzing run
// allows stops the replay with the target's and the input's names.
#include "fuzz/replay_entries.h"
#include "platform/hook.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

#ifdef __SANITIZE_ADDRESS__
// The sanitizers abort after their report, so that the input is named as for a crash.
extern "C" const char* __asan_default_options() { return "abort_on_error=1"; }
extern "C" const char* __ubsan_default_options() { return "abort_on_error=1:print_stacktrace=1"; }
#endif

namespace {

namespace fs = std::filesystem;

// libFuzzer's defaults stop an input at 2 GB of memory. Its time-outs are set per campaign;
// here an input gets far longer than any kept one takes (a whole target replays in a second).
constexpr rlim_t kMemoryLimitBytes = rlim_t{2048} << 20;
constexpr unsigned kSecondsPerInput = 20;

// What runs now, for the report of a signal (written with write(2) only).
char g_running[1024] = "";

void Say(const char* text) { (void)!::write(STDERR_FILENO, text, std::strlen(text)); }

void OnFatalSignal(int signal)
{
    Say("fuzz_replay: stopped (");
    Say(signal == SIGALRM ? "time limit" : strsignal(signal));
    Say(") on ");
    Say(g_running);
    Say("\n");
    std::signal(SIGABRT, SIG_DFL);
    std::signal(signal, SIG_DFL);
    std::raise(signal == SIGALRM ? SIGABRT : signal);
}

void CatchFatalSignals()
{
    for (int s : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGALRM}) std::signal(s, OnFatalSignal);
}

void SetRunning(const std::string& target, const std::string& input)
{
    std::snprintf(g_running, sizeof g_running, "%s input %s", target.c_str(), input.c_str());
}

// The files of the places in name order, each once, by absolute paths (a target may change
// the working folder); false (with a message) at a place that is missing or a folder
// without files.
bool CollectInputs(const std::vector<std::string>& places, std::vector<fs::path>& inputs)
{
    for (const std::string& place : places) {
        if (fs::is_regular_file(place)) {
            inputs.push_back(fs::absolute(place).lexically_normal());
            continue;
        }
        if (!fs::is_directory(place)) {
            std::fprintf(stderr, "fuzz_replay: %s is missing\n", place.c_str());
            return false;
        }
        const std::size_t before = inputs.size();
        for (const fs::directory_entry& e : fs::directory_iterator(place))
            if (e.is_regular_file()) inputs.push_back(fs::absolute(e.path()).lexically_normal());
        if (inputs.size() == before) {
            std::fprintf(stderr, "fuzz_replay: %s holds no inputs\n", place.c_str());
            return false;
        }
    }
    std::sort(inputs.begin(), inputs.end());
    inputs.erase(std::unique(inputs.begin(), inputs.end()), inputs.end());
    return true;
}

const fuzzreplay::Entry* Find(const std::string& name)
{
    for (const fuzzreplay::Entry& e : fuzzreplay::Entries())
        if (name == e.name) return &e;
    return nullptr;
}

int Usage()
{
    std::fprintf(stderr, "usage: fuzz_replay <target> [folder or file]...\ntargets:");
    for (const fuzzreplay::Entry& e : fuzzreplay::Entries()) std::fprintf(stderr, " %s", e.name);
    std::fprintf(stderr, "\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) return Usage();
    const std::string target = argv[1];
    const fuzzreplay::Entry* entry = Find(target);
    if (!entry) return Usage();
    std::vector<fs::path> inputs;
    if (!CollectInputs({argv + 2, argv + argc}, inputs)) return 1;

    platform::SetUnjoinedCallsLogged(false);
#ifndef __SANITIZE_ADDRESS__  // the sanitizer's shadow memory takes far more address space
    const rlimit memory{kMemoryLimitBytes, kMemoryLimitBytes};
    ::setrlimit(RLIMIT_AS, &memory);
#endif
    CatchFatalSignals();

    // Like libFuzzer, never a null pointer, even for no bytes.
    static const std::uint8_t kNoBytes = 0;
    SetRunning(target, "(empty)");
    ::alarm(kSecondsPerInput);
    entry->run(&kNoBytes, 0);
    for (const fs::path& input : inputs) {
        std::ifstream in(input, std::ios::binary);
        const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
        SetRunning(target, input.string());
        ::alarm(kSecondsPerInput);
        entry->run(bytes.empty() ? &kNoBytes : bytes.data(), bytes.size());
    }
    ::alarm(0);
    std::printf("%s: %zu inputs and the empty one replayed\n", target.c_str(), inputs.size());
    return 0;
}
