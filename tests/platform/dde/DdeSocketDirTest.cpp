// The private socket folder: where it is, how it is created, and which folders are refused.
#include "platform/posix/CDdeSocketDir.h"
#include "platform/qt/CDdeServer.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <cstdlib>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Points JINGLOR_DDE_DIR (or XDG_RUNTIME_DIR) at a temporary place for one test.
class DdeSocketDirTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp_.isValid());
        // Only the parent exists at this point. The "dde" folder is left out on purpose, so each
        // test decides how it comes into being.
        dir_ = tmp_.path().toStdString() + "/dde";
        setenv("JINGLOR_DDE_DIR", dir_.c_str(), 1);
    }
    // The environment outlives the fixture, so the variable is cleared to keep it from steering
    // later tests in this process.
    void TearDown() override { unsetenv("JINGLOR_DDE_DIR"); }

    QTemporaryDir tmp_;
    std::string dir_;
};

}  // namespace

TEST(DdeServiceName, SafeFileNamesOnly)
{
    struct Case {
        std::string name;
        bool valid;
    };
    // Validity covers the name alone: 255 bytes pass here, although SocketPath can still refuse a
    // name when the full path does not fit a socket address. The explicit length 3 keeps the NUL
    // inside "a\0b", which would otherwise shrink to the valid name "a".
    const Case cases[] = {
        {"mIRC", true},
        {"Jinglor", true},
        {"mirc 2", true},
        {"M\xC3\xBA"
         "sica",
         true},
        {std::string(255, 'a'), true},
        {std::string(256, 'a'), false},
        {"", false},
        {".", false},
        {"..", false},
        {".hidden", false},
        {"a/b", false},
        {"../x", false},
        {std::string("a\0b", 3), false},
        {"a\nb", false},
        {"a\x7F", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CDdeSocketDir::IsValidServiceName(c.name), c.valid) << c.name;
}

TEST(DdeServiceName, SocketFileIsTheLowerCasedName)
{
    EXPECT_EQ(CDdeSocketDir::SocketPath("/run/x", "mIRC"), "/run/x/mirc");
    EXPECT_EQ(CDdeSocketDir::SocketPath("/run/x/", "JINGLOR"), "/run/x/jinglor");
    // Only ASCII letters fold, so UTF-8 bytes pass unchanged.
    EXPECT_EQ(CDdeSocketDir::SocketPath("/d", "\xC3\x89T\xC3\xA9"), "/d/\xC3\x89t\xC3\xA9");
    // An empty path is the failure result, for a bad name as for an overlong one.
    EXPECT_EQ(CDdeSocketDir::SocketPath("/d", "a/b"), "");
    // Too long for a socket address.
    EXPECT_EQ(CDdeSocketDir::SocketPath("/d", std::string(200, 'a')), "");
}

TEST_F(DdeSocketDirTest, CreatesThePrivateFolder)
{
    std::string error;
    EXPECT_EQ(CDdeServer::SocketDirectory(&error), dir_) << error;
    struct stat st {};
    ASSERT_EQ(stat(dir_.c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    // Locate finds it now, but never creates one.
    EXPECT_EQ(CDdeSocketDir::Locate(&error), dir_);
    // rmdir succeeds only on an empty folder, which holds here because no server was registered.
    rmdir(dir_.c_str());
    EXPECT_EQ(CDdeSocketDir::Locate(&error), "");
    EXPECT_NE(access(dir_.c_str(), F_OK), 0);
}

TEST_F(DdeSocketDirTest, RefusesFoldersOthersControl)
{
    struct Case {
        const char* what;
        mode_t mode;
        bool foreign;
        bool symlink;
    };
    // Each row departs from a private folder of one's own in a single respect. The link, for
    // instance, points to a 0700 folder of the same user, so only its being a link can cause the
    // refusal.
    const Case cases[] = {
        {"world-writable", 0777, false, false},
        {"group-writable", 0770, false, false},
        // Reading or entering is as good as writing when a socket's own mode is loose.
        {"open to all for reading", 0755, false, false},
        {"enterable by others", 0711, false, false},
        {"readable by the group", 0740, false, false},
        {"enterable by the group", 0710, false, false},
        {"only others may enter", 0701, false, false},
        {"owned by another user", 0700, true, false},
        {"a symbolic link", 0700, false, true},
    };
    for (const Case& c : cases) {
        // Giving a folder away takes root.
        if (c.foreign && geteuid() != 0) continue;
        const std::string real = dir_ + "-real";
        ASSERT_EQ(mkdir(real.c_str(), 0700), 0);
        // The mode is set separately because mkdir applies the umask: with 022, a requested 0777
        // would become 0755 and test another case.
        ASSERT_EQ(chmod(real.c_str(), c.mode), 0);
        if (c.foreign) {
            // A group of -1 leaves the group as it is, so only the owner changes.
            ASSERT_EQ(chown(real.c_str(), 65534, static_cast<gid_t>(-1)), 0);
        }
        if (c.symlink) {
            ASSERT_EQ(symlink(real.c_str(), dir_.c_str()), 0);
        } else {
            ASSERT_EQ(rename(real.c_str(), dir_.c_str()), 0);
        }

        std::string error;
        EXPECT_EQ(CDdeServer::SocketDirectory(&error), "") << c.what;
        EXPECT_NE(error.find(dir_), std::string::npos) << error;
        CDdeServer server;
        EXPECT_FALSE(server.RegisterService("Jinglor", nullptr)) << c.what;
        EXPECT_FALSE(server.LastError().empty());
        struct stat st {};
        // For the symbolic link this looks inside the real folder, since lstat follows links in
        // the leading part of a path.
        EXPECT_NE(lstat((dir_ + "/jinglor").c_str(), &st), 0)
            << "socket made in a " << c.what << " folder";

        // The next round creates the same names again, so both must be gone. A link needs unlink,
        // as rmdir works on folders only.
        if (c.symlink) {
            unlink(dir_.c_str());
            rmdir(real.c_str());
        } else {
            rmdir(dir_.c_str());
        }
    }
}

TEST(DdeSocketDirChoice, FallsBackToTheRuntimeFolderThenTmp)
{
    const char* saved = std::getenv("XDG_RUNTIME_DIR");
    // The text is copied because the pointer from getenv may not survive the changes to the
    // environment below; later the pointer serves only to tell whether the variable was set.
    const std::string keep = saved ? saved : "";
    // JINGLOR_DDE_DIR takes precedence, so it has to be unset before the fallbacks can show.
    unsetenv("JINGLOR_DDE_DIR");
    setenv("XDG_RUNTIME_DIR", "/run/user/1234", 1);
    EXPECT_EQ(CDdeSocketDir::Choose(), "/run/user/1234/jinglor-dde");
    unsetenv("XDG_RUNTIME_DIR");
    EXPECT_EQ(CDdeSocketDir::Choose(), "/tmp/jinglor-dde-" + std::to_string(geteuid()));
    setenv("JINGLOR_DDE_DIR", "/somewhere/else", 1);
    // The override is used exactly as given, while the runtime folder gets "/jinglor-dde" appended
    // and the /tmp name carries the user id.
    EXPECT_EQ(CDdeSocketDir::Choose(), "/somewhere/else");
    unsetenv("JINGLOR_DDE_DIR");
    if (saved) setenv("XDG_RUNTIME_DIR", keep.c_str(), 1);
}
