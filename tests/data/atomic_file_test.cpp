// Safe saving: the target holds the old bytes or the new ones, never a part.
#include "data/atomic_file.h"

#include "platform/cp1252.h"
#include "platform/system_reason.h"
#include "tests/support/no_room_for_files.h"
#include "tests/support/no_room_to_overwrite.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::string ReadAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

class AtomicFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = fs::temp_directory_path() / ("atomic_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    size_t FilesInDir() const { return std::distance(fs::directory_iterator(dir), fs::directory_iterator()); }
    std::set<std::string> Names() const
    {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir)) names.insert(entry.path().filename().string());
        return names;
    }
    // A save in a child process, killed in the middle of its writing: what a crash or a
    // kill of the program leaves behind.
    void KillSaveMidway(const std::string& target)
    {
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            data::AtomicFileWriter w(target);
            w.Write(std::string(300000, 'n'));
            (void)!::write(ready[1], "x", 1);
            for (;;) ::pause();
        }
        char byte;
        ASSERT_EQ(::read(ready[0], &byte, 1), 1);
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ::close(ready[0]);
        ::close(ready[1]);
        ASSERT_TRUE(WIFSIGNALED(status));
    }
    // As if the file had been left by a run of the program before this one.
    static void MakeOld(const fs::path& file)
    {
        fs::last_write_time(file, fs::last_write_time(file) - std::chrono::hours(1));
    }
    fs::path dir;
};

// A save that cannot create its file names it in the program's text: each letter of the
// path that the code page holds as its byte there, any other as the mark 0x1A and its UTF-8
// bytes, which the message box shows as the letter; never UTF-8 bytes read as code-page
// letters.
TEST_F(AtomicFileTest, ASaveThatCannotCreateItsFileNamesItInLetters)
{
    const struct {
        const char* folder;  // UTF-8, as the file system names it
        const char* shown;   // in the code page
    } cases[] = {
        {"h\xC3\xB4me \xC3\xB8", "h\xF4me \xF8"},
        {"\xD0\xB4\xD0\xBE\xD0\xBC \xC3\xB8", "\x1A\xD0\xB4\x1A\xD0\xBE\x1A\xD0\xBC \xF8"},
        {"plain", "plain"},
    };
    for (const auto& c : cases) {
        // The folder does not exist: nothing can be created in it.
        const std::string target = (dir / c.folder / "t.plt").string();
        try {
            data::WriteFileAtomically(target, "x");
            ADD_FAILURE() << "saved into a missing folder";
        } catch (const data::FileWriteError& e) {
            EXPECT_EQ(
                std::string(e.what()).rfind(
                    "Cannot create file " + platform::PathInMessage(dir.string()) + "/" + c.shown + "/t.plt: ", 0),
                0u)
                << e.what();
        }
    }
}

TEST_F(AtomicFileTest, ReplaceAndAppendLeaveNoTemporaryBehind)
{
    const auto target = (dir / "a.wpt").string();
    data::WriteFileAtomically(target, "old\r\n");
    {
        data::AtomicFileWriter w(target, data::AtomicFileWriter::Mode::Append);
        w.WriteLine("new");
        w.Commit();
    }
    EXPECT_EQ(ReadAll(target), "old\r\nnew\r\n");
    data::WriteFileAtomically(target, std::string(200000, 'x'));  // larger than the buffer
    EXPECT_EQ(ReadAll(target), std::string(200000, 'x'));
    EXPECT_EQ(FilesInDir(), 1u);
}

// A file with several names stays one file: each save, longer or shorter, Append too, shows
// under every name, and no temporary is left.
TEST_F(AtomicFileTest, AFileWithSeveralNamesStaysOneFile)
{
    const auto target = (dir / "a.map").string(), other = (dir / "b.map").string();
    data::WriteFileAtomically(target, std::string(200000, 'o'));
    fs::create_hard_link(target, other);
    for (const std::string& bytes : {std::string("short\r\n"), std::string(300000, 'l')}) {
        data::WriteFileAtomically(other, bytes);
        EXPECT_EQ(ReadAll(target), bytes);
        EXPECT_TRUE(fs::equivalent(target, other));
    }
    {
        data::AtomicFileWriter w(target, data::AtomicFileWriter::Mode::Append);
        w.WriteLine("more");
        w.Commit();
    }
    EXPECT_EQ(ReadAll(other), std::string(300000, 'l') + "more\r\n");
    EXPECT_EQ(fs::hard_link_count(target), 2u);
    EXPECT_EQ(FilesInDir(), 2u);
}

// A failed write of a file with several names leaves it as it was under every name: one that
// cannot take the new length fails before its first byte changes, and one that fails after
// it gets its old text back. The limit on a file's size fails the writes as a full disk does.
TEST_F(AtomicFileTest, AFailedSaveOfAFileWithSeveralNamesKeepsItsOldText)
{
    const auto target = (dir / "x.map").string(), other = (dir / "y.map").string();
    const struct {
        std::size_t oldSize, newSize;
        rlim_t room;
    } cases[] = {
        {4000, 9000, 6000},  // longer: the room is not there
        {9000, 7000, 4096},  // shorter: the write fails at byte 4096
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.oldSize) + " to " + std::to_string(c.newSize));
        const std::string old = std::string(c.oldSize - 1, 'o') + "\n";
        data::WriteFileAtomically(target, old);
        fs::remove(other);
        fs::create_hard_link(target, other);
        std::string failure;
        {
            data::AtomicFileWriter w(other);
            w.Write(std::string(c.newSize, 'n'));
            w.Prepare();  // the new text is whole beside the file before the room runs out
            testsupport::NoRoomForFiles noRoom(c.room);
            try {
                w.Commit();
            } catch (const data::FileWriteError& e) {
                failure = e.what();
            }
        }
        EXPECT_EQ(failure, "Cannot write file " + platform::PathInMessage(other) + ": " + platform::SystemReason(EFBIG));
        EXPECT_EQ(ReadAll(target), old);
        EXPECT_TRUE(fs::equivalent(target, other));
        EXPECT_EQ(FilesInDir(), 2u);
    }
}

// The same on a small disk of its own that fills (a tmpfs in a private mount namespace, in a
// child process): the new text of a hard-linked map fits beside it but not in its place.
TEST_F(AtomicFileTest, AFileWithSeveralNamesKeepsItsOldTextOnAFullDisk)
{
    int report[2];
    ASSERT_EQ(::pipe(report), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(report[0]);
        const auto say = [&](const std::string& line) { (void)!::write(report[1], line.data(), line.size()); };
        const uid_t uid = ::getuid();
        const gid_t gid = ::getgid();
        const auto writeFile = [](const char* path, const std::string& text) {
            const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
            const bool done = fd >= 0 && ::write(fd, text.data(), text.size()) == ssize_t(text.size());
            if (fd >= 0) ::close(fd);
            return done;
        };
        const fs::path disk = dir / "disk";
        fs::create_directories(disk);
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0 || !writeFile("/proc/self/setgroups", "deny") ||
            !writeFile("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
            !writeFile("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1") ||
            ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("none", disk.c_str(), "tmpfs", 0, "size=64k") != 0)
            ::_exit(77);
        const std::string target = (disk / "x.map").string(), other = (disk / "y.map").string();
        const std::string old = std::string(3999, 'o') + "\n", text = std::string(5999, 'n') + "\n";
        data::WriteFileAtomically(target, old);
        fs::create_hard_link(target, other);
        // Two pages left: the new text's temporary takes them.
        const std::string filler = (disk / "filler").string();
        const int fd = ::open(filler.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        const std::string page(4096, 'f');
        off_t size = 0;
        while (::write(fd, page.data(), page.size()) == ssize_t(page.size())) size += off_t(page.size());
        if (::ftruncate(fd, size - 8192) != 0) ::_exit(1);
        ::close(fd);
        try {
            data::WriteFileAtomically(other, text);
            say("saved\n");
        } catch (const data::FileWriteError& e) {
            say(std::string(e.what()) + "\n");
        }
        say(std::string(ReadAll(target) == old ? "old" : "changed") + (fs::equivalent(target, other) ? " one" : " two") +
            " " + std::to_string(std::distance(fs::directory_iterator(disk), fs::directory_iterator())) + "\n");
        fs::remove(filler);
        data::WriteFileAtomically(other, text);
        say(std::string(ReadAll(target) == text ? "new" : "not new") + (fs::equivalent(target, other) ? " one" : " two") +
            "\n");
        ::_exit(0);
    }
    ::close(report[1]);
    std::string said;
    char buffer[512];
    for (ssize_t n; (n = ::read(report[0], buffer, sizeof buffer)) != 0;)
        if (n > 0) said.append(buffer, std::size_t(n));
    ::close(report[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "this machine gives no private mount namespace";
    EXPECT_EQ(WEXITSTATUS(status), 0);
    const std::string shown =
        "Cannot write file " + platform::PathInMessage((dir / "disk" / "y.map").string()) + ": " +
        platform::SystemReason(ENOSPC);
    EXPECT_EQ(said, shown + "\nold one 3\nnew one\n");
}

// A failure that the old text cannot be put back after either (a copy-on-write disk, where
// writing back takes room too): the file is no longer as it was, so the error says so and
// names the temporary file, which keeps the whole new text.
TEST_F(AtomicFileTest, AFailedSaveWhoseOldTextCannotGoBackKeepsTheNewTextAndSaysWhere)
{
    const auto target = (dir / "x.plt").string(), other = (dir / "y.plt").string();
    const std::string old = std::string(8999, 'o') + "\n", text = std::string(6999, 'n') + "\n";
    data::WriteFileAtomically(target, old);
    fs::create_hard_link(target, other);
    std::string failure;
    bool damaged = false;
    {
        data::AtomicFileWriter w(other);
        w.Write(text);
        w.Prepare();
        testsupport::NoRoomToOverwrite noRoom(4096);  // the write fails at byte 4096, and nothing fits after
        try {
            w.Commit();
        } catch (const data::FileWriteError& e) {
            failure = e.what();
            damaged = data::LeftFileDamaged(e);
        }
    }
    EXPECT_TRUE(damaged);
    std::set<std::string> names = Names();
    ASSERT_EQ(names.size(), 3u);
    names.erase("x.plt");
    names.erase("y.plt");
    const fs::path kept = dir / *names.begin();
    EXPECT_EQ(ReadAll(kept), text);
    EXPECT_EQ(failure, "Cannot write file " + platform::PathInMessage(other) + ": " + platform::SystemReason(ENOSPC) +
                           "\r\nThe file may be damaged. Its whole new text is in " +
                           platform::PathInMessage(kept.string()));
    // What the failed write left: its first bytes, then the old text, at the old length.
    EXPECT_EQ(ReadAll(target), text.substr(0, 4096) + old.substr(4096));
    EXPECT_TRUE(fs::equivalent(target, other));
}

// A save through a symbolic link writes the file it leads to, through any chain of links,
// and the links stay; one that leads nowhere gets its file made; a loop of links is refused.
TEST_F(AtomicFileTest, ASaveThroughASymbolicLinkWritesWhereItLeads)
{
    fs::create_directories(dir / "real");
    fs::create_directories(dir / "links");
    const fs::path real = dir / "real" / "demo.map";
    const struct {
        const char* name;
        std::vector<std::pair<std::string, std::string>> links;  // name in links/, what it holds
        bool fileThere;
    } cases[] = {
        {"relative", {{"l.map", "../real/demo.map"}}, true},
        {"absolute", {{"l.map", real.string()}}, true},
        {"chain", {{"l.map", "m.map"}, {"m.map", "../real/demo.map"}}, true},
        {"leads nowhere", {{"l.map", "../real/demo.map"}}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir / "links");
        fs::create_directories(dir / "links");
        fs::remove(real);
        if (c.fileThere) data::WriteFileAtomically(real.string(), "old\r\n");
        for (const auto& [name, to] : c.links) fs::create_symlink(to, dir / "links" / name);
        const std::string link = (dir / "links" / "l.map").string();
        data::WriteFileAtomically(link, "new\r\n");
        {
            data::AtomicFileWriter w(link, data::AtomicFileWriter::Mode::Append);
            w.Write("more\r\n");
            w.Commit();
        }
        EXPECT_EQ(ReadAll(real), "new\r\nmore\r\n");
        for (const auto& [name, to] : c.links) {
            ASSERT_TRUE(fs::is_symlink(dir / "links" / name)) << name;
            EXPECT_EQ(fs::read_symlink(dir / "links" / name), to);
        }
        EXPECT_EQ(std::distance(fs::directory_iterator(dir / "real"), fs::directory_iterator()), 1);
    }

    fs::remove_all(dir / "links");
    fs::create_directories(dir / "links");
    fs::create_symlink("b", dir / "links" / "a");
    fs::create_symlink("a", dir / "links" / "b");
    const std::string loop = (dir / "links" / "a").string();
    try {
        data::WriteFileAtomically(loop, "x");
        ADD_FAILURE() << "saved through a loop of links";
    } catch (const data::FileWriteError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "Cannot create file " + platform::PathInMessage(loop) + ": " + platform::SystemReason(ELOOP));
    }
    EXPECT_TRUE(fs::is_symlink(loop));
}

TEST_F(AtomicFileTest, AbandonedOrFailedSaveKeepsTheOldFile)
{
    const auto target = (dir / "b.evt").string();
    data::WriteFileAtomically(target, "keep");
    {
        data::AtomicFileWriter w(target);
        w.Write("half a fi");  // an error before Commit: the writer goes out of scope
    }
    EXPECT_EQ(ReadAll(target), "keep");
    EXPECT_EQ(FilesInDir(), 1u);

    EXPECT_THROW(data::WriteFileAtomically((dir / "missing" / "c.rte").string(), "x"), data::FileWriteError);
    EXPECT_THROW(data::AtomicFileWriter((dir / "none.wpt").string(), data::AtomicFileWriter::Mode::Append),
                 data::FileWriteError);
    EXPECT_EQ(FilesInDir(), 1u);
}

TEST_F(AtomicFileTest, AKilledSaveKeepsTheOldFileAndTheNextSaveRemovesItsTemporary)
{
    const auto target = (dir / "track.plt").string();
    data::WriteFileAtomically(target, "old");
    KillSaveMidway(target);
    EXPECT_EQ(ReadAll(target), "old");
    std::set<std::string> names = Names();
    ASSERT_EQ(names.size(), 2u);
    names.erase("track.plt");
    const std::string left = *names.begin();
    EXPECT_EQ(left.substr(0, 11), ".track.plt.");
    EXPECT_EQ(fs::file_size(dir / left), 300000u);

    // Files the cleaning must not touch: another target's temporary, names of other kinds,
    // and a temporary younger than this program (a save still running in another instance).
    const std::set<std::string> others = {".other.plt.AbC123", ".track.plt.bak", ".track.plt.ABCDEFG",
                                          ".track.plt.AB-DEF", "track.plt.ABCDEF"};
    for (const std::string& name : others) {
        std::ofstream(dir / name) << "x";
        MakeOld(dir / name);
    }
    std::ofstream(dir / ".track.plt.Young1") << "x";
    MakeOld(dir / left);

    data::WriteFileAtomically(target, "new");
    EXPECT_EQ(ReadAll(target), "new");
    std::set<std::string> expected = others;
    expected.insert({"track.plt", ".track.plt.Young1"});
    EXPECT_EQ(Names(), expected);
}

TEST_F(AtomicFileTest, WriteAtPlacesBytesWithoutMovingTheSequentialEnd)
{
    const auto target = (dir / "image.bmp").string();
    data::AtomicFileWriter w(target);
    w.Write("HEADER");
    w.Write("body");
    w.WriteAt(0, "header");
    w.WriteAt(12, "!");  // past the end: the gap reads as zeros
    EXPECT_EQ(w.Position(), 10u);
    w.Commit();
    EXPECT_EQ(ReadAll(target), std::string("headerbody\0\0!", 13));
}

}  // namespace
