// Folder walks end on trees whose links lead back into them, walk each folder once, take
// each file once, say which links they passed over, and stop when told.
#include "platform/folder_walk.h"

#include "tests/support/case_folding_listing.h"
#include "tests/support/looping_folder_tree.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <set>

namespace {

namespace fs = std::filesystem;

fs::path FreshFolder()
{
    std::string pattern = ::testing::TempDir() + "walkXXXXXX";
    return mkdtemp(pattern.data());
}

void Touch(const fs::path& path) { std::ofstream(path) << "x"; }

struct Seen {
    std::vector<std::string> folders;  // as entered
    std::vector<std::string> files;    // full paths, as handed over
    std::map<std::pair<std::uint64_t, std::uint64_t>, int> fileIds;
};

platform::FolderWalkReport WalkCollecting(const std::string& root, Seen& seen, platform::FolderWalkOptions options = {})
{
    platform::FolderVisitor visitor;
    visitor.enter = [&](const platform::WalkedFolder& folder) {
        seen.folders.push_back(folder.sub);
        return true;
    };
    visitor.entry = [&](const platform::WalkedFolder& folder, const platform::FolderEntry& entry) {
        seen.files.push_back(folder.path + "/" + entry.name);
        ++seen.fileIds[{entry.device, entry.inode}];
        return true;
    };
    return platform::WalkFolders(root, options, visitor);
}

TEST(FolderWalk, ATreeWithLinksBackIntoItselfIsWalkedOnceAndTheLinksAreNamed)
{
    const fs::path base = FreshFolder();
    const testsupport::LoopingFolderTree tree = testsupport::MakeLoopingFolderTree(base, ".map", Touch);
    Seen seen;
    const platform::FolderWalkReport report = WalkCollecting(tree.root.string(), seen);
    EXPECT_EQ(seen.folders, (std::vector<std::string>{"", "north/", "south/", "shared/"}));
    std::vector<std::string> expected;
    for (const fs::path& file : tree.files) expected.push_back(file.string());
    EXPECT_EQ(seen.files, expected);
    const std::string root = tree.root.string();
    // The links come after the tree, in the order they were found.
    EXPECT_EQ(report.passedOver, (std::vector<std::string>{root + "/again", root + "/loop", root + "/north/beside",
                                                           root + "/north/top", root + "/up"}));
    EXPECT_TRUE(report.unread.empty());
    EXPECT_FALSE(report.stopped);
}

TEST(FolderWalk, ALinkIntoAPartOfTheTreeTheWalkDoesNotEnterWalksThatPart)
{
    // The maps kept in a hidden folder and shown through a link: the link is their only way in.
    const fs::path root = FreshFolder();
    fs::create_directories(root / ".store" / "maps");
    Touch(root / ".store" / "maps" / "a.map");
    fs::create_directory_symlink(".store/maps", root / "maps");
    Seen seen;
    const platform::FolderWalkReport report = WalkCollecting(root.string(), seen);
    EXPECT_EQ(seen.files, std::vector<std::string>{(root / "maps" / "a.map").string()});
    EXPECT_TRUE(report.passedOver.empty());
}

TEST(FolderWalk, WithoutSubFoldersEveryEntryIsHandedOverAndNothingIsEntered)
{
    const fs::path root = FreshFolder();
    fs::create_directory(root / "sub");
    Touch(root / "sub" / "deep.map");
    Touch(root / "b.map");
    fs::create_directory_symlink(".", root / "a");
    fs::create_symlink("nowhere", root / "dangling");
    std::vector<platform::FolderEntry> entries;
    platform::FolderVisitor visitor;
    visitor.entry = [&](const platform::WalkedFolder&, const platform::FolderEntry& entry) {
        entries.push_back(entry);
        return true;
    };
    platform::FolderWalkOptions options;
    options.subFolders = false;
    const platform::FolderWalkReport report = platform::WalkFolders(root.string(), options, visitor);
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[0].name, "a");
    EXPECT_TRUE(entries[0].link && entries[0].folder);
    EXPECT_EQ(entries[1].name, "b.map");
    EXPECT_TRUE(entries[1].regular && !entries[1].link && entries[1].size == 1);
    EXPECT_EQ(entries[2].name, "dangling");
    EXPECT_TRUE(entries[2].link && !entries[2].found);
    EXPECT_EQ(entries[3].name, "sub");
    EXPECT_TRUE(entries[3].folder && !entries[3].link);
    EXPECT_TRUE(report.passedOver.empty());
}

// A walk that looks for maps among many files examines only the maps; every entry still
// comes with the kind the listing gives it, and what a link leads to is examined.
TEST(FolderWalk, OnlyTheFilesAskedForAreExamined)
{
    const fs::path root = FreshFolder();
    Touch(root / "a.map");
    std::ofstream(root / "big.txt") << "0123456789";
    fs::create_symlink("big.txt", root / "link.txt");
    fs::create_directory(root / "sub");
    Touch(root / "sub" / "b.map");
    std::map<std::string, platform::FolderEntry> entries;
    platform::FolderVisitor visitor;
    visitor.entry = [&](const platform::WalkedFolder& folder, const platform::FolderEntry& entry) {
        entries[folder.sub + entry.name] = entry;
        return true;
    };
    platform::FolderWalkOptions options;
    options.examine = [](const std::string& name) { return name.ends_with(".map"); };
    EXPECT_FALSE(platform::WalkFolders(root.string(), options, visitor).stopped);
    ASSERT_EQ(entries.size(), 4u);
    struct stat st {};
    ASSERT_EQ(::stat((root / "sub" / "b.map").c_str(), &st), 0);
    const platform::FolderEntry& map = entries["sub/b.map"];
    EXPECT_TRUE(map.found && map.regular && map.size == 1);
    EXPECT_EQ(std::make_pair(map.device, map.inode), std::make_pair(std::uint64_t(st.st_dev), std::uint64_t(st.st_ino)));
    const platform::FolderEntry& passed = entries["big.txt"];
    EXPECT_TRUE(passed.found && passed.regular && !passed.folder && !passed.link);
    EXPECT_EQ(passed.size, 0u) << "examined though not asked for";
    const platform::FolderEntry& link = entries["link.txt"];
    EXPECT_TRUE(link.link && link.found && link.regular && link.size == 10);
}

TEST(FolderWalk, AFolderThatCannotBeListedIsNamedAndTheWalkGoesOn)
{
    const fs::path root = FreshFolder();
    Seen seen;
    const platform::FolderWalkReport missing = WalkCollecting((root / "gone").string(), seen);
    EXPECT_EQ(missing.unread, std::vector<std::string>{(root / "gone").string()});
    EXPECT_TRUE(seen.folders.empty());
}

class StoppingProgress final : public platform::WalkProgress {
public:
    explicit StoppingProgress(int steps) : left_(steps) {}
    void Begin() override { ++begun; }
    bool Step(const std::string&) override { return --left_ > 0; }
    void End() override { ++ended; }
    int begun = 0, ended = 0;

private:
    int left_;
};

TEST(FolderWalk, AWalkStopsAtOnceWhenItsProgressOrItsVisitorSaysSo)
{
    const fs::path root = FreshFolder();
    for (int i = 0; i < 5; ++i) {
        fs::create_directory(root / ("f" + std::to_string(i)));
        Touch(root / ("f" + std::to_string(i)) / "x.map");
    }
    StoppingProgress progress(4);
    platform::InstallWalkProgress(&progress);
    Seen seen;
    const platform::FolderWalkReport cancelled = WalkCollecting(root.string(), seen);
    platform::InstallWalkProgress(nullptr);
    EXPECT_TRUE(cancelled.stopped);
    EXPECT_LT(seen.files.size(), 2u);
    EXPECT_EQ(progress.begun, 1);
    EXPECT_EQ(progress.ended, 1);

    platform::FolderVisitor visitor;
    int taken = 0;
    visitor.entry = [&](const platform::WalkedFolder&, const platform::FolderEntry&) { return ++taken < 2; };
    EXPECT_TRUE(platform::WalkFolders(root.string(), {}, visitor).stopped);
    EXPECT_EQ(taken, 2);
}

// Trees of folders and files with links to random folders (the root, ancestors, siblings,
// themselves, the root's parent): every walk ends, enters each folder once and takes
// every file of the tree exactly once, however the links lie.
TEST(FolderWalk, RandomTreesWithRandomLinksAreWalkedOnceEach)
{
    for (unsigned seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 random(seed);
        const fs::path base = FreshFolder();
        const fs::path root = base / "root";
        fs::create_directory(root);
        std::vector<fs::path> folders{root};
        std::set<std::pair<std::uint64_t, std::uint64_t>> files;
        for (int i = 0; i < 25; ++i) {
            const fs::path parent = folders[random() % folders.size()];
            const fs::path folder = parent / ((random() % 5 == 0 ? "." : "") + ("d" + std::to_string(i)));
            fs::create_directory(folder);
            if (folder.filename().string()[0] != '.') folders.push_back(folder);
            const fs::path file = folders[random() % folders.size()] / ("f" + std::to_string(i) + ".map");
            Touch(file);
            struct stat st {};
            ASSERT_EQ(::stat(file.c_str(), &st), 0);
            files.insert({st.st_dev, st.st_ino});
        }
        std::vector<fs::path> targets = folders;
        targets.push_back(base);
        for (int i = 0; i < 15; ++i) {
            const fs::path from = folders[random() % folders.size()];
            const fs::path to = targets[random() % targets.size()];
            fs::create_directory_symlink(fs::relative(to, from), from / ("link" + std::to_string(i)));
        }
        Seen seen;
        const platform::FolderWalkReport report = WalkCollecting(root.string(), seen);
        EXPECT_FALSE(report.stopped);
        const std::set<std::string> entered(seen.folders.begin(), seen.folders.end());
        EXPECT_EQ(entered.size(), seen.folders.size());
        EXPECT_EQ(seen.folders.size(), folders.size());
        std::set<std::pair<std::uint64_t, std::uint64_t>> taken;
        for (const auto& [id, count] : seen.fileIds) {
            EXPECT_EQ(count, 1);
            taken.insert(id);
        }
        EXPECT_EQ(taken, files);
    }
}

// A fresh folder holding maps/sub/a.map and the twins TWIN and twin, which differ by case only.
fs::path MapsAndTwins()
{
    const fs::path base = FreshFolder();
    fs::create_directories(base / "maps" / "sub");
    Touch(base / "maps" / "sub" / "a.map");
    fs::create_directories(base / "TWIN");
    fs::create_directories(base / "twin");
    return base;
}

// On a file system that ignores case a name reached under another spelling is known by the
// one its folder lists, down the whole path; where case tells names apart, twins stay two;
// names that are not there stay as given. Walks list what the file system lists.
TEST(FolderWalk, StoredPathsNameEachFolderAndFileAsItsFolderListsIt)
{
    const fs::path base = MapsAndTwins();
    const testsupport::CaseFoldingListing folding;
    testsupport::CaseFoldingListing::Spell(base, "maps", "MAPS");
    testsupport::CaseFoldingListing::Spell(base / "maps", "sub", "Sub");
    testsupport::CaseFoldingListing::Spell(base / "maps" / "sub", "a.map", "A.MAP");
    const std::string b = base.string();
    const struct {
        std::string given, stored;
    } cases[] = {
        {b + "/MAPS", b + "/maps"},
        {b + "/MAPS/Sub/A.MAP", b + "/maps/sub/a.map"},
        {b + "/maps/Sub", b + "/maps/sub"},
        {b + "/maps", b + "/maps"},
        {b + "/TWIN", b + "/TWIN"},
        {b + "/twin", b + "/twin"},
        {b + "/Maps/sub", b + "/Maps/sub"},          // no such spelling: no such folder
        {b + "/MAPS/gone/A.MAP", b + "/maps/gone/A.MAP"},
        {"relative/MAPS", "relative/MAPS"},
    };
    for (const auto& c : cases) EXPECT_EQ(platform::StoredPath(c.given), c.stored) << c.given;
    Seen seen;
    WalkCollecting(b, seen);
    EXPECT_EQ(seen.folders, (std::vector<std::string>{"", "TWIN/", "maps/", "maps/sub/", "twin/"}));
    EXPECT_EQ(seen.files, std::vector<std::string>{b + "/maps/sub/a.map"});
    fs::remove_all(base);
}

// Where case tells names apart, a name's folder is read only when the name under other case
// is there too (a twin): a folder of thousands of maps is not read at every search.
TEST(FolderWalk, StoredPathsReadAFolderOnlyWhereTheOtherCaseIsThere)
{
    const fs::path base = MapsAndTwins();
    struct Counting final : platform::FolderListing {
        int read = 0;  // entries looked at in listings
        bool Lists(int, const std::string&) override
        {
            ++read;
            return true;
        }
        bool Reaches(const std::string& folder, const std::string& name) override
        {
            std::error_code error;
            return fs::exists(fs::symlink_status(fs::path(folder) / name, error));
        }
    } counting;
    platform::InstallFolderListing(&counting);
    const std::string b = base.string();
    EXPECT_EQ(platform::StoredPath(b), b);
    const int readForBase = counting.read;
    for (const std::string& path : {b + "/maps/sub/a.map", b + "/maps/sub", b + "/maps/gone"}) {
        counting.read = 0;
        EXPECT_EQ(platform::StoredPath(path), path);
        EXPECT_EQ(counting.read, readForBase) << path;
    }
    counting.read = 0;
    EXPECT_EQ(platform::StoredPath(b + "/twin"), b + "/twin");
    EXPECT_GT(counting.read, readForBase);
    platform::InstallFolderListing(nullptr);
    fs::remove_all(base);
}

}  // namespace
