// Tests of the sub-folders a folder-tree walk enters on the real file system: hidden
// folders, symbolic links, files and folders that cannot be read are left out.
#include "library/MediaKinds.h"
#include "platform/posix/CPosixFileSystem.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using Names = std::vector<std::string>;
namespace fs = std::filesystem;

// Builds a small folder tree under /tmp for each test and checks which names ListPlainSubfolders
// gives back for it. SetUp mixes plain folders with a hidden one, an unreadable one, a file and a
// link. ListAsUser calls the file system directly for an ordinary user; under root a forked child
// does it and sends the names through a pipe, one per line, for the parent to split.
class PosixFoldersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/jinglor-folders-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        root_ = pattern;
        ::chmod(root_.c_str(), 0755);
        // "alpha" has to come before "alpha/inner", since create_directory makes one level only.
        for (const char* d : {"Beta", "alpha", ".hidden", "locked", "alpha/inner"})
            fs::create_directory(root_ + "/" + d);
        std::FILE* f = std::fopen((root_ + "/file.mid").c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fclose(f);
        // The link points back at its own parent, so a walk that followed it would go round in
        // circles.
        fs::create_directory_symlink(root_, root_ + "/loop");
        ::chmod((root_ + "/locked").c_str(), 0);
    }
    void TearDown() override
    {
        ::chmod((root_ + "/locked").c_str(), 0755);
        // With an error code given, a failed removal does not throw out of the teardown.
        std::error_code ec;
        fs::remove_all(root_, ec);
    }

    // The listing as an unprivileged user sees it: root reads every folder, so under root
    // the listing runs in a child that gives up its privileges first.
    Names ListAsUser() const
    {
        CPosixFileSystem posix{GetFileType};
        if (::geteuid() != 0) return posix.ListPlainSubfolders(root_);
        int pipeFds[2];
        if (::pipe(pipeFds) != 0) return {"pipe failed"};
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::close(pipeFds[0]);
            // The group goes first: once the user id is given up, the process may no longer change
            // its group.
            if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(2);
            std::string out;
            for (const std::string& n : posix.ListPlainSubfolders(root_)) out += n + "\n";
            if (::write(pipeFds[1], out.data(), out.size()) < 0) ::_exit(3);
            ::_exit(0);
        }
        ::close(pipeFds[1]);
        // Reading ends at end of file, which comes only once both processes have closed the write
        // end.
        std::string text;
        char buf[256];
        ssize_t n;
        while ((n = ::read(pipeFds[0], buf, sizeof buf)) > 0) text.append(buf, n);
        ::close(pipeFds[0]);
        int status = 0;
        ::waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return {"child failed"};
        Names names;
        // "alpha\nBeta\n" has breaks at 5 and 10, giving [0,5) and [6,10); the search from 11
        // finds none and ends the loop.
        for (std::size_t start = 0, nl; (nl = text.find('\n', start)) != std::string::npos;
             start = nl + 1)
            names.push_back(text.substr(start, nl - start));
        return names;
    }

    std::string root_;
};

TEST_F(PosixFoldersTest, LeavesOutHiddenLinkedUnreadableFoldersAndFiles)
{
    // Folded order: by plain bytes "Beta" would come first.
    EXPECT_EQ(ListAsUser(), (Names{"alpha", "Beta"}));
}

TEST_F(PosixFoldersTest, FolderNamedInAnotherCaseAndMissingFolder)
{
    CPosixFileSystem posix{GetFileType};
    EXPECT_EQ(posix.ListPlainSubfolders(root_ + "/ALPHA"), Names{"inner"});
    EXPECT_TRUE(posix.ListPlainSubfolders(root_ + "/nothere").empty());
    EXPECT_TRUE(posix.ListPlainSubfolders(root_ + "/file.mid").empty());
}

}  // namespace
