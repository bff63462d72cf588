// Appends to a log under a file-size limit that stops some of them part way: after each
// append the log holds exactly its header (where it has one) and the appends that were
// said to get through, whatever a failed one wrote before it stopped.
#include "core/log_append.h"

#include "tests/support/no_room_for_files.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <string>

namespace {

std::string FileText(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

TEST(LogAppend, AFailedAppendLeavesTheLogAsItWasOverSeededLimits)
{
    const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                      ("trovim-log-append-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string head = "Header 1\r\nHeader 2\r\nHeader 3\r\n";
    for (unsigned seed = 1; seed <= 150; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 random(seed);
        const auto below = [&random](std::size_t n) { return std::size_t(random() % n); };
        const std::string log = (dir / "log.txt").string();
        std::filesystem::remove(log);
        const bool withHead = below(2) == 0;
        // What a crash may have left: nothing, an empty log, a header cut short, or a whole
        // header and a line followed by half a line.
        std::string expected;
        switch (below(4)) {
        case 1:
            std::ofstream(log, std::ios::binary);
            break;
        case 2:  // a log without a header keeps its lines, so only a header is cut short here
            std::ofstream(log, std::ios::binary) << (withHead ? head.substr(0, 1 + below(head.size() - 2)) : "");
            break;
        case 3:
            expected = (withHead ? head : "") + "kept line\r\n";
            std::ofstream(log, std::ios::binary) << expected << "half a li";
            break;
        }
        bool started = !expected.empty();
        for (int step = 0; step < 12; ++step) {
            const std::string text = "line " + std::to_string(step) + std::string(below(40), 'x') + "\r\n";
            const std::size_t needed = (started ? 0 : (withHead ? head.size() : 0)) + text.size();
            const std::size_t held = std::filesystem::exists(log) ? std::filesystem::file_size(log) : 0;
            const bool limited = below(3) == 0;
            // The room is counted from what the log keeps, anything up to all the append needs.
            const std::size_t room = limited ? below(needed + 1) : 0;
            const std::size_t kept = started ? expected.size() : 0;
            bool appended;
            {
                std::optional<testsupport::NoRoomForFiles> noRoom;
                if (limited) noRoom.emplace(rlim_t(std::min(held, kept) + room));
                appended = core::AppendToLog(log, text, withHead ? head : std::string(), withHead ? 3 : 0);
            }
            EXPECT_EQ(appended, !limited || room >= needed) << "step " << step;
            if (appended) {
                if (!started) expected = withHead ? head : std::string();
                expected += text;
                started = true;
            }
            if (started) {
                ASSERT_EQ(FileText(log), expected) << "step " << step;
            } else {
                // Nothing got through yet: no log, or what a crash left of one that holds nothing.
                const std::string left = FileText(log);
                ASSERT_LT(std::count(left.begin(), left.end(), '\n'), 3) << "step " << step;
            }
        }
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
