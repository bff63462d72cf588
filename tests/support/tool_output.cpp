/*
 * Starts outside programs by two routes. ToolOutput, Shell and RunSideBySide hand a command line
 * to the shell, while RunProgram spawns an executable directly and polls it until it ends. The
 * shell routes quote nothing themselves, so callers pass paths through ShellWord first.
 */
#include "tests/support/tool_output.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace testsupport {

namespace {
// The whole command, its pipes and lists included, in the C locale.
std::string InCLocale(const std::string& command) { return "export LC_ALL=C; " + command; }
}  // namespace

std::string ShellWord(const std::string& text)
{
    std::string word = "'";
    // Single quotes allow no escape inside them, so each quote closes the word, adds an escaped
    // quote and opens it again.
    for (const char c : text) word += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return word + "'";
}

std::string ToolOutput(const std::string& command)
{
    std::string out;
    FILE* pipe = popen(InCLocale(command).c_str(), "r");
    if (!pipe) return out;
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    pclose(pipe);
    return out;
}

bool Shell(const std::string& command) { return std::system(InCLocale(command).c_str()) == 0; }

bool RunSideBySide(const std::vector<std::string>& commands)
{
    std::string script = "pids=; failed=0; ";
    for (const std::string& c : commands) script += "( " + c + " ) & pids=\"$pids $!\"; ";
    // Waiting for each pid by itself keeps its exit status, and the loop goes on after a failure
    // so that no command is left running.
    script += "for p in $pids; do wait $p || failed=1; done; exit $failed";
    return std::system(InCLocale(script).c_str()) == 0;
}

bool HaveTool(const std::string& program)
{
    return std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) == 0;
}

// Also answers -2 when the program could not be spawned and -3 when it ended without an exit
// status, as by a signal.
int RunProgram(std::vector<std::string> args, int timeoutMs, const std::function<bool()>& enough)
{
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -2;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > end || (enough && enough())) {
            kill(pid, SIGTERM);
            // Collects the ended child, which would otherwise stay as a zombie.
            waitpid(pid, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -3;
}

}  // namespace testsupport
