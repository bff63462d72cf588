// Every menu path that a help page gives ("File > Load from File > Load Map File") is a
// path of the program's own menus, so the pages send no one to a command that is not
// there.
#include "core/menu_tables.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A caption as the menu shows it: access-key marks gone, "&&" one "&", trimmed.
std::string Shown(const std::string& caption)
{
    std::string out;
    for (std::size_t i = 0; i < caption.size(); ++i) {
        if (caption[i] == '&') {
            if (i + 1 < caption.size() && caption[i + 1] == '&') out += '&', ++i;
            continue;
        }
        out += caption[i];
    }
    const auto first = out.find_first_not_of(' '), last = out.find_last_not_of(' ');
    return first == std::string::npos ? std::string() : out.substr(first, last - first + 1);
}

// The items of a menu level: those at `level` following position `from` until the
// level ends. The File menu's "Load from File" holds the Load menu.
bool PathExists(std::span<const core::MenuItemDef> items, const std::vector<std::string>& path, std::size_t step)
{
    if (step == path.size()) return true;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i].level != 0 || Shown(items[i].caption) != path[step]) continue;
        if (step + 1 == path.size()) return true;
        if (std::string(items[i].name) == "OpenFile1") return PathExists(core::LoadMenuTable(), path, step + 1);
        if (std::string(items[i].name) == "SaveFile1") return PathExists(core::SaveMenuTable(), path, step + 1);
        std::vector<core::MenuItemDef> children;
        for (std::size_t j = i + 1; j < items.size() && items[j].level > 0; ++j) {
            core::MenuItemDef child = items[j];
            --child.level;
            children.push_back(child);
        }
        return PathExists(children, path, step + 1);
    }
    return false;
}

bool MenuPathExists(const std::vector<std::string>& path)
{
    for (const core::MenuDef& menu : core::MainMenuTable())
        if (Shown(menu.caption) == path[0]) return PathExists(menu.items, path, 1);
    return false;
}

std::vector<std::string> Words(const std::string& text)
{
    std::vector<std::string> words;
    std::istringstream in(text);
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

std::string Joined(const std::vector<std::string>& words, std::size_t from, std::size_t to)
{
    std::string out;
    for (std::size_t i = from; i < to; ++i) out += (i > from ? " " : "") + words[i];
    while (!out.empty() && std::string(",.;:)\"").find(out.back()) != std::string::npos) out.pop_back();
    return out;
}

// A chain "A > B > C" in running text: the words before the first mark and after the
// last belong partly to the sentence, so every split of them is tried.
bool ChainNamesAMenuPath(const std::vector<std::string>& parts)
{
    const std::vector<std::string> before = Words(parts.front()), after = Words(parts.back());
    for (std::size_t first = 0; first < before.size(); ++first)
        for (std::size_t last = 1; last <= after.size(); ++last) {
            std::vector<std::string> path{Joined(before, first, before.size())};
            for (std::size_t i = 1; i + 1 < parts.size(); ++i) path.push_back(parts[i]);
            path.push_back(Joined(after, 0, last));
            if (MenuPathExists(path)) return true;
        }
    return false;
}

TEST(HelpPages, MenuPathsAreThePrograms)
{
    int chains = 0;
    for (const auto& entry : std::filesystem::directory_iterator(TROVIM_SOURCE_DIR "/resources/help/trovimapper")) {
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        // The page's text: tags out, the marks as read.
        std::string page = std::regex_replace(text.str(), std::regex("&gt;"), ">");
        page = std::regex_replace(page, std::regex("&amp;"), "&");
        page = std::regex_replace(page, std::regex("<[^<>]*>"), "\n");
        std::istringstream lines(page);
        for (std::string line; std::getline(lines, line);) {
            if (line.find(" > ") == std::string::npos) continue;
            // One sentence at a time.
            for (std::string sentence : {line}) {
                std::vector<std::string> parts;
                for (std::size_t at = 0;;) {
                    const std::size_t next = sentence.find(" > ", at);
                    parts.push_back(sentence.substr(at, next - at));
                    if (next == std::string::npos) break;
                    at = next + 3;
                }
                // The words before the chain end at the sentence's last full stop.
                if (const std::size_t stop = parts.front().rfind(". "); stop != std::string::npos)
                    parts.front() = parts.front().substr(stop + 2);
                ++chains;
                EXPECT_TRUE(ChainNamesAMenuPath(parts)) << entry.path().filename() << ": " << line;
            }
        }
    }
    EXPECT_GT(chains, 0);
}

}  // namespace
