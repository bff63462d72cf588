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
#include <string_view>

namespace {

std::string FileText(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The lines of these logs end in a full stop: a last line without one is a piece.
bool EndsInFullStop(std::string_view line) { return line.ends_with('.'); }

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
        // What a crash or an editor may have left: nothing, an empty log, a header cut short
        // (or, without a header, a piece of a first line), a line followed by half a line, a
        // whole last line without its line end (or with only its CR), or a last line that
        // reads as no whole line but was ended by a lone CR (its text is all there).
        // kept: the bytes of the log that stay; missingEnd: what the next append writes
        // before its text to end the last line.
        std::string kept, missingEnd;
        switch (below(6)) {
        case 1:
            std::ofstream(log, std::ios::binary);
            break;
        case 2:
            std::ofstream(log, std::ios::binary)
                << (withHead ? head.substr(0, 1 + below(head.size() - 2)) : "half a li");
            break;
        case 3:
            kept = (withHead ? head : "") + "kept line.\r\n";
            std::ofstream(log, std::ios::binary) << kept << "half a li";
            break;
        case 4: {
            const bool endsInCr = below(2) == 0;
            kept = (withHead ? head : "") + (below(2) == 0 ? "kept line.\r\n" : "") + "whole line." +
                   (endsInCr ? "\r" : "");
            missingEnd = endsInCr ? "\n" : "\r\n";
            std::ofstream(log, std::ios::binary) << kept;
            break;
        }
        case 5:
            kept = (withHead ? head : "") + (below(2) == 0 ? "kept line.\r\n" : "") + "a line of its own form\r";
            missingEnd = "\n";
            std::ofstream(log, std::ios::binary) << kept;
            break;
        }
        bool started = !kept.empty();
        for (int step = 0; step < 12; ++step) {
            const std::string text = "line " + std::to_string(step) + std::string(below(40), 'x') + ".\r\n";
            const std::size_t needed = (started ? missingEnd.size() : (withHead ? head.size() : 0)) + text.size();
            const std::size_t held = std::filesystem::exists(log) ? std::filesystem::file_size(log) : 0;
            const bool limited = below(3) == 0;
            // The room is counted from what the log keeps, anything up to all the append needs.
            const std::size_t room = limited ? below(needed + 1) : 0;
            bool appended;
            {
                std::optional<testsupport::NoRoomForFiles> noRoom;
                if (limited) noRoom.emplace(rlim_t(std::min(held, kept.size()) + room));
                appended = core::AppendToLog(log, text, EndsInFullStop, withHead ? head : std::string(),
                                             withHead ? 3 : 0);
            }
            EXPECT_EQ(appended, !limited || room >= needed) << "step " << step;
            if (appended) {
                kept = (started ? kept + missingEnd : (withHead ? head : std::string())) + text;
                missingEnd.clear();
                started = true;
            }
            if (started) {
                ASSERT_EQ(FileText(log), kept) << "step " << step;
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
