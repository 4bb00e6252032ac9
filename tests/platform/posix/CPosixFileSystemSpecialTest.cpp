// CPosixFileSystem with what is not a regular file where the program expects one (a FIFO, a
// device), and the sweep of temporaries that crashed saves left behind.
#include "library/MediaKinds.h"
#include "platform/posix/CPosixFileSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <future>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

class PosixSpecialFilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/jinglor-special-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        root_ = std::string(pattern) + "/";
    }
    void TearDown() override
    {
        const std::string command = "rm -rf '" + root_ + "'";
        EXPECT_EQ(std::system(command.c_str()), 0);
    }
    void Write(const std::string& name, const std::string& bytes) const
    {
        std::ofstream(root_ + name, std::ios::binary) << bytes;
    }
    std::vector<std::string> Entries() const
    {
        std::vector<std::string> names;
        DIR* dir = ::opendir(root_.c_str());
        while (const dirent* ent = ::readdir(dir)) {
            const std::string name = ent->d_name;
            if (name != "." && name != "..") names.push_back(name);
        }
        ::closedir(dir);
        std::sort(names.begin(), names.end());
        return names;
    }
    // Runs `call` on another thread; a call that is still blocked after a few seconds (in
    // open() on the FIFO) is freed by opening the FIFO's other end, and counts as a hang.
    template <typename Call> bool ReturnsAtOnce(Call call, const std::string& fifo)
    {
        auto done = std::async(std::launch::async, call);
        if (done.wait_for(std::chrono::seconds(5)) == std::future_status::ready) return true;
        const int a = ::open(fifo.c_str(), O_RDWR | O_NONBLOCK);
        done.wait();
        if (a >= 0) ::close(a);
        return false;
    }

    std::string root_;
    CPosixFileSystem fs_{GetFileType};
};

TEST_F(PosixSpecialFilesTest, FifoIsRefusedAtOnceByEveryReadAndWrite)
{
    const std::string fifo = root_ + "jg_temp.cue";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_TRUE(fs_.IsSpecialFile(fifo));
    EXPECT_TRUE(fs_.IsSpecialFile(root_ + "JG_TEMP.CUE"));  // found without regard to case
    EXPECT_EQ(fs_.FileSize(fifo), -1);

    std::string bytes = "kept";
    EXPECT_TRUE(ReturnsAtOnce([&] { EXPECT_FALSE(fs_.ReadFile(fifo, bytes)); }, fifo));
    EXPECT_EQ(bytes, "kept");
    for (bool append : {false, true}) {
        EXPECT_TRUE(ReturnsAtOnce(
            [&] { EXPECT_FALSE(fs_.WriteFileInPlace(fifo, "line\r\n", append)); }, fifo));
    }
    // A reader waiting at the other end does not make it a file to write either.
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    EXPECT_TRUE(ReturnsAtOnce([&] { EXPECT_FALSE(fs_.WriteFileInPlace(fifo, "x", false)); }, fifo));
    char c;
    EXPECT_LE(::read(reader, &c, 1), 0);  // nothing was written into it
    ::close(reader);
    // A save does not replace it with a regular file behind the user's back.
    EXPECT_FALSE(fs_.WriteFileAtomic(fifo, "new"));
    struct stat st {};
    ASSERT_EQ(::lstat(fifo.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    EXPECT_EQ(Entries(), std::vector<std::string>{"jg_temp.cue"});
}

TEST_F(PosixSpecialFilesTest, OnlyRegularFilesAreRead)
{
    Write("plain.lst", "a.mid\r\n");
    ::mkdir((root_ + "folder").c_str(), 0700);
    ASSERT_EQ(::symlink("/dev/zero", (root_ + "zero.ini").c_str()), 0);
    ASSERT_EQ(::symlink((root_ + "plain.lst").c_str(), (root_ + "link.lst").c_str()), 0);
    struct SCase {
        const char* name;
        bool special;
        bool reads;
    };
    const SCase cases[] = {
        {"plain.lst", false, true}, {"link.lst", false, true}, {"folder", false, false},
        {"zero.ini", true, false},  {"missing", false, false},
    };
    for (const SCase& c : cases) {
        std::string bytes;
        EXPECT_EQ(fs_.IsSpecialFile(root_ + c.name), c.special) << c.name;
        EXPECT_EQ(fs_.ReadFile(root_ + c.name, bytes), c.reads) << c.name;
    }
    EXPECT_FALSE(fs_.WriteFileInPlace(root_ + "zero.ini", "x", true));
}

// A child that "crashed" mid-save: its temporaries are named after a process that no longer
// runs. Those go; a live process's, other names and non-files stay.
TEST_F(PosixSpecialFilesTest, StaleTemporariesOfEndedProcessesAreRemoved)
{
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    ASSERT_GT(child, 0);
    ASSERT_EQ(::waitpid(child, nullptr, 0), child);
    const long dead = child;
    const long alive = ::getppid();
    const long self = ::getpid();

    const std::vector<std::string> stale = {
        CPosixFileSystem::TemporaryName("Jinglor.ini", dead, 1),
        CPosixFileSystem::TemporaryName("songs.jgm", dead, 17),
        CPosixFileSystem::TemporaryName("a.b.c.cue", dead, 3),
    };
    const std::vector<std::string> kept = {
        CPosixFileSystem::TemporaryName("Jinglor.ini", alive, 1),  // may be saving now
        CPosixFileSystem::TemporaryName("jg_temp.cue", self, 2),   // this very process
        "Jinglor.ini",
        ".Jinglor.ini.x.1.tmp",
        "." + std::to_string(dead) + ".1.tmp",
        "Jinglor.ini." + std::to_string(dead) + ".1.tmp",
        ".Jinglor.ini." + std::to_string(dead) + ".1.tmp.bak",
        ".Jinglor.ini." + std::to_string(dead) + "..tmp",
    };
    for (const std::string& name : stale) Write(name, std::string(4096, 'x'));
    for (const std::string& name : kept) Write(name, "x");
    const std::string folderName = CPosixFileSystem::TemporaryName("dir", dead, 9);
    ::mkdir((root_ + folderName).c_str(), 0700);

    EXPECT_EQ(fs_.RemoveStaleTemporaries(root_), static_cast<int>(stale.size()));
    std::vector<std::string> expected = kept;
    expected.push_back(folderName);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Entries(), expected);
    EXPECT_EQ(fs_.RemoveStaleTemporaries(root_), 0);
    EXPECT_EQ(fs_.RemoveStaleTemporaries(root_ + "no such folder/"), 0);
}

}  // namespace
