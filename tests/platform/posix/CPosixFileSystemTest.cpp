// Tests of CPosixFileSystem: case-insensitive lookup, listing order, atomic and in-place
// writes, renames and the small queries, all in a fresh temporary folder.
#include "platform/posix/CPosixFileSystem.h"
#include "library/MediaKinds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Runs CPosixFileSystem against real files in a folder made afresh for each test and removed
// afterwards. The helpers set up and inspect that folder through streams and system calls, not
// through fs_, so a test can compare what the class reports with what the disk holds under its
// exact spelling. Most tests follow one path: make entries, call fs_ with another spelling, then
// check the result and the raw listing. Some change state of the whole process, such as the
// current folder or the file-size limit, and put it back before they end.
class PosixFileSystemTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/jinglor-fs-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        root_ = pattern;
        // The closing slash lets the tests append a name directly; paths without it are built on
        // purpose.
        root_ += "/";
    }
    void TearDown() override
    {
        const std::string command = "rm -rf '" + root_ + "'";
        EXPECT_EQ(std::system(command.c_str()), 0);
    }

    // Opening the stream empties an existing file but keeps its inode, which the tests that
    // compare inodes rely on.
    void Write(const std::string& name, const std::string& bytes) const
    {
        std::ofstream out(root_ + name, std::ios::binary);
        out << bytes;
    }
    void MakeDir(const std::string& name) const { ::mkdir((root_ + name).c_str(), 0777); }
    std::string Read(const std::string& name) const
    {
        std::ifstream in(root_ + name, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // Gives the names exactly as stored, hidden ones included, so a leftover temporary would show
    // up. They are sorted because readdir promises no order.
    std::vector<std::string> RawEntries(const std::string& folder = "") const
    {
        std::vector<std::string> names;
        DIR* dir = ::opendir((root_ + folder).c_str());
        while (const dirent* ent = ::readdir(dir)) {
            const std::string name = ent->d_name;
            if (name != "." && name != "..") names.push_back(name);
        }
        ::closedir(dir);
        std::sort(names.begin(), names.end());
        return names;
    }

    std::string root_;
    // GetFileType serves as the listing rank, so ListDirectory groups names by type before it
    // compares them.
    CPosixFileSystem fs_{GetFileType};
};

TEST_F(PosixFileSystemTest, ResolvesEachComponentWithoutRegardToCase)
{
    MakeDir("Music");
    MakeDir("Music/MIDI");
    Write("Music/MIDI/Song.MID", "x");

    struct Case {
        std::string asked;
        std::string expected;  // relative to the temp folder; "-" for no match
    };
    // Besides case, the rows cover the backslash as a separator, a doubled slash that shrinks to
    // one, and a closing slash that is kept in the answer.
    const Case cases[] = {
        {"Music/MIDI/Song.MID", "Music/MIDI/Song.MID"},
        {"music/midi/song.mid", "Music/MIDI/Song.MID"},
        {"MUSIC\\midi\\SONG.mid", "Music/MIDI/Song.MID"},
        {"music//midi/song.mid", "Music/MIDI/Song.MID"},
        {"music/midi/", "Music/MIDI/"},
        {"music/midi/other.mid", "-"},
        {"nothing/song.mid", "-"},
    };
    for (const Case& c : cases) {
        // Resolve answers an empty string when any component has no match, so "-" must not get the
        // root put in front.
        const std::string expected = c.expected == "-" ? std::string() : root_ + c.expected;
        EXPECT_EQ(fs_.Resolve(root_ + c.asked), expected) << c.asked;
    }
    EXPECT_EQ(fs_.Resolve(""), "");
}

// Case twins can share a folder here because the file system under /tmp is expected to tell cases
// apart. For "Tune.Mid" the candidates differ at their first byte: 'T' (0x54) sorts before 't'
// (0x74), so "TUNE.MID" is chosen.
TEST_F(PosixFileSystemTest, PrefersTheExactNameAndPicksDeterministicallyAmongCaseTwins)
{
    Write("tune.mid", "lower");
    Write("TUNE.MID", "upper");
    EXPECT_EQ(fs_.Resolve(root_ + "tune.mid"), root_ + "tune.mid");
    EXPECT_EQ(fs_.Resolve(root_ + "TUNE.MID"), root_ + "TUNE.MID");
    // Neither spelling matches exactly: the first in byte order wins, every time.
    EXPECT_EQ(fs_.Resolve(root_ + "Tune.Mid"), root_ + "TUNE.MID");
}

TEST_F(PosixFileSystemTest, ResolvesRelativePathsAgainstTheCurrentFolder)
{
    MakeDir("Sub");
    Write("Sub/A.mid", "a");
    char saved[4096];
    // The current folder belongs to the whole process, so it is saved here and restored at the end
    // for the tests that follow.
    ASSERT_NE(::getcwd(saved, sizeof saved), nullptr);
    ASSERT_EQ(::chdir(root_.c_str()), 0);
    // A relative question gets a relative answer, with only the spelling corrected.
    EXPECT_EQ(fs_.Resolve("sub/a.MID"), "Sub/A.mid");
    EXPECT_TRUE(fs_.FileExists("SUB\\a.mid"));
    ASSERT_EQ(::chdir(saved), 0);
}

TEST_F(PosixFileSystemTest, ExistenceSizeAndReading)
{
    MakeDir("Folder");
    // The length is given because a string built from the literal alone would stop at the zero
    // byte. The six bytes are a, zero, b, CR, LF and c; a text-mode read or a C-string copy would
    // not bring them all back.
    Write("Folder/Data.bin", std::string("a\0b\r\nc", 6));

    EXPECT_TRUE(fs_.FileExists(root_ + "folder/data.bin"));
    EXPECT_FALSE(fs_.FileExists(root_ + "folder"));
    EXPECT_TRUE(fs_.DirectoryExists(root_ + "FOLDER"));
    EXPECT_FALSE(fs_.DirectoryExists(root_ + "folder/data.bin"));
    EXPECT_FALSE(fs_.FileExists(root_ + "missing"));

    EXPECT_EQ(fs_.FileSize(root_ + "FOLDER/DATA.BIN"), 6);
    // A folder counts as having no size, the same -1 as a missing name, so callers can tell both
    // from an empty file's 0.
    EXPECT_EQ(fs_.FileSize(root_ + "folder"), -1);
    EXPECT_EQ(fs_.FileSize(root_ + "missing"), -1);

    std::string bytes;
    ASSERT_TRUE(fs_.ReadFile(root_ + "folder\\data.bin", bytes));
    EXPECT_EQ(bytes, std::string("a\0b\r\nc", 6));

    // A failed read must leave the caller's string alone, so old contents are not lost to a
    // missing file or a folder.
    std::string untouched = "keep";
    EXPECT_FALSE(fs_.ReadFile(root_ + "missing", untouched));
    EXPECT_FALSE(fs_.ReadFile(root_ + "folder", untouched));
    EXPECT_EQ(untouched, "keep");
}

TEST_F(PosixFileSystemTest, ListsNamesInPlaylistOrder)
{
    Write("b.mid", "");
    Write("a.MOD", "");
    Write("Z.MID", "");
    Write("_x.mid", "");
    Write("readme.txt", "");
    Write("song.mp3", "");
    MakeDir("songs");

    // Type outranks name: "a.MOD" comes after "Z.MID". Within a type, names compare in lower case,
    // where '_' (0x5F) precedes 'b' (0x62); folding to upper case would put "_x.mid" after "Z.MID"
    // instead.
    const std::vector<std::string> expected = {"_x.mid",   "b.mid",      "Z.MID", "a.MOD",
                                               "song.mp3", "readme.txt", "songs"};
    EXPECT_EQ(fs_.ListDirectory(root_), expected);
    // The same folder without its closing slash gives the same listing.
    EXPECT_EQ(fs_.ListDirectory(root_.substr(0, root_.size() - 1)), expected);
    EXPECT_TRUE(fs_.ListDirectory(root_ + "missing").empty());
    EXPECT_TRUE(fs_.ListDirectory(root_ + "b.mid").empty());
}

// The order is the one the file system is made with: the rank first, then the folded name.
TEST_F(PosixFileSystemTest, ListsByTheRankItIsGiven)
{
    for (const char* name : {"b.txt", "A.mid", "c.mid", "a.txt"}) Write(name, "");
    struct Case {
        const char* what;
        FListingRank rank;
        std::vector<std::string> expected;
    };
    // Lower ranks come first and equal ranks fall back to the folded name. In the second row a.txt
    // and b.txt get 0, A.mid and c.mid get 1, so "b.txt" precedes "A.mid". A null rank leaves the
    // name alone to decide.
    const Case cases[] = {
        {"no rank: folded names", nullptr, {"A.mid", "a.txt", "b.txt", "c.mid"}},
        {"text files first",
         [](std::string_view n) { return n.ends_with(".txt") ? 0 : 1; },
         {"a.txt", "b.txt", "A.mid", "c.mid"}},
        {"one name ranked before the rest",
         [](std::string_view n) { return n == "c.mid" ? 0 : 1; },
         {"c.mid", "A.mid", "a.txt", "b.txt"}},
    };
    for (const Case& c : cases) {
        CPosixFileSystem fs(c.rank);
        EXPECT_EQ(fs.ListDirectory(root_), c.expected) << c.what;
    }
}

TEST_F(PosixFileSystemTest, ListingOfCaseTwinsIsStable)
{
    Write("a.mid", "");
    Write("A.MID", "");
    Write("A.mid", "");
    // All three fold to "a.mid" and share a type, so only the raw bytes separate them: 'A' before
    // 'a', then ".MID" before ".mid". Without that last step the order would depend on how the
    // directory happens to be read.
    const std::vector<std::string> expected = {"A.MID", "A.mid", "a.mid"};
    EXPECT_EQ(fs_.ListDirectory(root_), expected);
}

// The packed form holds the same names in the same order, however the folder is named and
// however many reads of the directory it takes.
TEST_F(PosixFileSystemTest, PackedListingHoldsTheListingsNamesInOrder)
{
    MakeDir("Music");
    MakeDir("Music/Big");
    for (const char* name : {"b.mid", "A.mid", "x.txt"}) Write(std::string("Music/") + name, "");
    // Far more than one read of the directory brings.
    std::vector<std::string> big;
    // Each name takes 36 to 39 bytes, so the folder holds over 100,000 bytes of names. The
    // remainder by 7 scatters neighbours across seven groups, so the order of creation is not the
    // expected order.
    for (int i = 0; i < 3000; ++i) {
        big.push_back("Artist " + std::to_string(i % 7) + " - a title long enough " +
                      std::to_string(i) + ".mp3");
        Write("Music/Big/" + big.back(), "");
    }
    // One type, so in folded order.
    std::sort(big.begin(), big.end(), [](const std::string& a, const std::string& b) {
        // Follows the listing's own rule within one type: folded names first, raw bytes when those
        // are equal.
        const std::string x = ToLowerAscii(a);
        const std::string y = ToLowerAscii(b);
        return x != y ? x < y : a < b;
    });
    // Each name is followed by a zero byte, the last one too, so a listing without names packs to
    // an empty string.
    const auto joined = [](const std::vector<std::string>& names) {
        std::string packed;
        for (const std::string& name : names) packed += name + '\0';
        return packed;
    };
    const std::vector<std::string> small = {"A.mid", "b.mid", "Big", "x.txt"};
    const struct {
        std::string folder;
        std::string expected;
    } cases[] = {
        {root_ + "Music/", joined(small)},
        {root_ + "music", joined(small)},    // found by its other case
        {root_ + "MUSIC\\", joined(small)},  // the other separator
        {root_ + "Music/Big/", joined(big)},
        {root_ + "Music/b.mid", ""},  // not a folder
        {root_ + "missing/", ""},
    };
    for (const auto& c : cases) {
        const std::string packed = fs_.ListDirectoryPacked(c.folder);
        EXPECT_EQ(packed, c.expected) << c.folder;
        // Unpacking must give back the plain listing, which ties the two forms together for paths
        // that are not folders as well.
        EXPECT_EQ(UnpackNames(packed), fs_.ListDirectory(c.folder)) << c.folder;
    }
}

TEST_F(PosixFileSystemTest, AtomicWriteCreatesAndReplacesLeavingNoTemporary)
{
    ASSERT_TRUE(fs_.WriteFileAtomic(root_ + "new.cue", "one\r\n"));
    EXPECT_EQ(Read("new.cue"), "one\r\n");

    ASSERT_TRUE(fs_.WriteFileAtomic(root_ + "new.cue", "two\r\n"));
    EXPECT_EQ(Read("new.cue"), "two\r\n");

    // Another spelling of an existing file replaces that file.
    ASSERT_TRUE(fs_.WriteFileAtomic(root_ + "NEW.CUE", ""));
    // Reading by the old spelling shows that the file kept its name; the raw listing then rules
    // out a second "NEW.CUE" as well as a temporary.
    EXPECT_EQ(Read("new.cue"), "");
    EXPECT_EQ(RawEntries(), std::vector<std::string>{"new.cue"});
}

TEST_F(PosixFileSystemTest, AtomicWriteOfTheBytesAFileHoldsLeavesFileAndFolderAsTheyWere)
{
    struct SCase {
        const char* held;
        std::string written;
        bool kept;  // the same file, and the folder unchanged
    };
    // Only equal bytes may skip the save. The other rows differ in the last byte at equal length,
    // by growing, by shrinking, and from empty to large, so neither a length check nor a
    // comparison of the common part is enough.
    const SCase cases[] = {
        {"JGL#54_FORMAT\r\n", "JGL#54_FORMAT\r\n", true},
        {"", "", true},
        {"abc", "abd", false},
        {"abc", "abcd", false},
        {"abcd", "abc", false},
        {"", std::string(200000, 'x'), false},
    };
    // A date far in the past (in 2001) makes any change to the folder visible, since creating or
    // renaming an entry sets its time to now.
    const timespec old[2] = {{1000000000, 0}, {1000000000, 0}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.written.substr(0, 16));
        // The file is written before the folder is dated back: in the first round this creates an
        // entry, which would move the folder's time again.
        Write("jg_new.jgi", c.held);
        ::utimensat(AT_FDCWD, root_.c_str(), old, 0);
        struct stat file {};
        ASSERT_EQ(::stat((root_ + "jg_new.jgi").c_str(), &file), 0);

        ASSERT_TRUE(fs_.WriteFileAtomic(root_ + "jg_new.jgi", c.written));
        EXPECT_EQ(Read("jg_new.jgi"), c.written);
        struct stat after {};
        struct stat folder {};
        ASSERT_EQ(::stat((root_ + "jg_new.jgi").c_str(), &after), 0);
        ASSERT_EQ(::stat(root_.c_str(), &folder), 0);
        // A replaced file is a new one with another inode, while a skipped save leaves the old
        // inode in place.
        EXPECT_EQ(after.st_ino == file.st_ino, c.kept);
        // The folder's time would move even for a temporary that was created and removed again,
        // which the raw listing alone could not show.
        EXPECT_EQ(folder.st_mtim.tv_sec == old[1].tv_sec, c.kept);
        EXPECT_EQ(RawEntries(), std::vector<std::string>{"jg_new.jgi"});
    }
    // Long equal files are compared to their end, not only to their first block.
    const std::string big(300000, 'y');
    Write("big.jgm", big);
    std::string changed = big;
    changed.back() = 'z';
    ASSERT_TRUE(fs_.WriteFileAtomic(root_ + "big.jgm", changed));
    EXPECT_EQ(Read("big.jgm"), changed);
}

TEST_F(PosixFileSystemTest, AtomicWriteKeepsPermissionsAndWritesThroughLinks)
{
    Write("list.jgm", "old");
    ::chmod((root_ + "list.jgm").c_str(), 0640);
    ASSERT_TRUE(fs_.WriteFileAtomic(root_ + "list.jgm", "new"));
    struct stat st {};
    ASSERT_EQ(::stat((root_ + "list.jgm").c_str(), &st), 0);
    // The save puts a new file in place, so the old permissions have to be carried over to it. The
    // mask drops the file-type bits from st_mode.
    EXPECT_EQ(st.st_mode & 0777, 0640u);

    ASSERT_EQ(::symlink((root_ + "list.jgm").c_str(), (root_ + "link.jgm").c_str()), 0);
    ASSERT_TRUE(fs_.WriteFileAtomic(root_ + "link.jgm", "through"));
    EXPECT_EQ(Read("list.jgm"), "through");
    struct stat link {};
    // lstat looks at the link itself; stat would follow it and report the regular file behind it.
    ASSERT_EQ(::lstat((root_ + "link.jgm").c_str(), &link), 0);
    EXPECT_TRUE(S_ISLNK(link.st_mode));
}

TEST_F(PosixFileSystemTest, FailedAtomicWriteLeavesTheOldFileAndNoTemporary)
{
    Write("keep.ini", "old contents");
    MakeDir("folder");

    // Three targets that cannot be saved to: a name in a missing folder, an existing folder and an
    // empty path.
    EXPECT_FALSE(fs_.WriteFileAtomic(root_ + "missing/x.ini", "data"));
    EXPECT_FALSE(fs_.WriteFileAtomic(root_ + "folder", "data"));
    EXPECT_FALSE(fs_.WriteFileAtomic("", "data"));

    // A write that runs out of room half way: the file-size limit stands in for a full disk.
    struct rlimit saved {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Going over the limit raises SIGXFSZ, which by default ends the process. While it is ignored,
    // the write fails with an error that the class can report.
    auto* oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    // Of the 4096 bytes only 8 fit. Just the soft limit is lowered, because an ordinary process
    // may raise that again up to the hard limit.
    small.rlim_cur = 8;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    // The result is kept and checked later, so the limit and the handler are back in place before
    // a failing check has anything to write.
    const bool written = fs_.WriteFileAtomic(root_ + "keep.ini", std::string(4096, 'x'));
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(written);
    EXPECT_EQ(Read("keep.ini"), "old contents");
    EXPECT_EQ(RawEntries(), (std::vector<std::string>{"folder", "keep.ini"}));
}

TEST_F(PosixFileSystemTest, AtomicReplaceWithEitherSyncReplacesWholeOrFailsLeavingTheOld)
{
    // Both sync modes must behave alike as far as a running program can see; how well they last
    // through a power cut is not tested here.
    for (const ESaveSync sync : {ESaveSync::FileAndFolder, ESaveSync::FileOnly}) {
        SCOPED_TRACE(sync == ESaveSync::FileOnly ? "file only" : "file and folder");
        Write("jg_new.jgi", "old\r\n");
        ::chmod((root_ + "jg_new.jgi").c_str(), 0640);
        struct stat before {};
        ASSERT_EQ(::stat((root_ + "jg_new.jgi").c_str(), &before), 0);
        ASSERT_TRUE(fs_.ReplaceFileAtomic(root_ + "JG_NEW.JGI", "new\r\n", sync));
        EXPECT_EQ(Read("jg_new.jgi"), "new\r\n");
        struct stat after {};
        ASSERT_EQ(::stat((root_ + "jg_new.jgi").c_str(), &after), 0);
        // A new file put in place by a rename, not the old one written over.
        EXPECT_NE(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_mode & 0777, 0640u);
        EXPECT_EQ(RawEntries(), std::vector<std::string>{"jg_new.jgi"});
        // A missing parent folder is a failure in either mode; it is not created on the way.
        EXPECT_FALSE(fs_.ReplaceFileAtomic(root_ + "missing/jg_new.jgi", "x", sync));
        ::unlink((root_ + "jg_new.jgi").c_str());
    }
}

TEST_F(PosixFileSystemTest, DurableAppendCreatesAppendsAndRefusesWhatIsNoFile)
{
    ASSERT_TRUE(fs_.AppendFileDurably(root_ + "jg_new.jgi", "one\r\n"));
    // The other spelling must reach the file made by the first call, or the raw listing below
    // would show two entries.
    ASSERT_TRUE(fs_.AppendFileDurably(root_ + "JG_NEW.JGI", "two\r\n"));
    EXPECT_EQ(Read("jg_new.jgi"), "one\r\ntwo\r\n");
    EXPECT_EQ(RawEntries(), std::vector<std::string>{"jg_new.jgi"});

    MakeDir("folder");
    ASSERT_EQ(::mkfifo((root_ + "fifo").c_str(), 0600), 0);
    EXPECT_FALSE(fs_.AppendFileDurably(root_ + "folder", "x"));
    // No reader: refused at once rather than waited for.
    EXPECT_FALSE(fs_.AppendFileDurably(root_ + "fifo", "x"));
    EXPECT_FALSE(fs_.AppendFileDurably(root_ + "missing/jg_new.jgi", "x"));
}

TEST_F(PosixFileSystemTest, InPlaceWriteTruncatesOrAppends)
{
    ASSERT_TRUE(fs_.WriteFileInPlace(root_ + "jgt_out.tmp", "first\r\n", false));
    ASSERT_TRUE(fs_.WriteFileInPlace(root_ + "JGT_OUT.TMP", "second\r\n", true));
    EXPECT_EQ(Read("jgt_out.tmp"), "first\r\nsecond\r\n");
    // The new text is 7 bytes and the old 15, so a write that did not truncate would leave the
    // tail of "second" behind.
    ASSERT_TRUE(fs_.WriteFileInPlace(root_ + "jgt_out.tmp", "again\r\n", false));
    EXPECT_EQ(Read("jgt_out.tmp"), "again\r\n");
    EXPECT_FALSE(fs_.WriteFileInPlace(root_ + "missing/x", "x", false));
}

TEST_F(PosixFileSystemTest, RenameMovesRefusesClashesAndChangesCase)
{
    MakeDir("Incoming");
    MakeDir("Music");
    Write("Incoming/Tune.mid", "tune");
    Write("Music/taken.mid", "taken");

    // The folders are found without regard to case, but the new last name is taken as spelled.
    EXPECT_TRUE(fs_.Rename(root_ + "incoming/tune.mid", root_ + "music/tune.mid"));
    EXPECT_EQ(Read("Music/tune.mid"), "tune");
    EXPECT_TRUE(RawEntries("Incoming").empty());

    // The source moved away in the step above, so there is nothing left to rename.
    EXPECT_FALSE(fs_.Rename(root_ + "incoming/tune.mid", root_ + "music/x.mid"));
    // "TAKEN.MID" matches another file in a different case. A plain rename would succeed here and
    // leave two twins side by side, so the clash has to be found by the folded name.
    EXPECT_FALSE(fs_.Rename(root_ + "music/tune.mid", root_ + "music/TAKEN.MID"));
    EXPECT_EQ(Read("Music/taken.mid"), "taken");
    EXPECT_FALSE(fs_.Rename(root_ + "music/tune.mid", root_ + "nowhere/tune.mid"));

    // Here the name found at the target is the source itself, so a change of case alone must not
    // count as a clash.
    EXPECT_TRUE(fs_.Rename(root_ + "music/tune.mid", root_ + "music/TUNE.MID"));
    EXPECT_EQ(RawEntries("Music"), (std::vector<std::string>{"TUNE.MID", "taken.mid"}));
}

TEST_F(PosixFileSystemTest, RemoveAndCreateDirectory)
{
    Write("Gone.mid", "x");
    EXPECT_TRUE(fs_.Remove(root_ + "gone.MID"));
    EXPECT_FALSE(fs_.Remove(root_ + "gone.mid"));

    EXPECT_TRUE(fs_.CreateDirectory(root_ + "New"));
    EXPECT_TRUE(fs_.DirectoryExists(root_ + "new"));
    // An existing folder counts as success, and the raw listing shows that no "NEW" was made
    // beside "New".
    EXPECT_TRUE(fs_.CreateDirectory(root_ + "NEW/"));  // already there
    EXPECT_EQ(RawEntries(), std::vector<std::string>{"New"});
    // Only the last component is created, so a missing parent makes the call fail.
    EXPECT_FALSE(fs_.CreateDirectory(root_ + "a/b"));
    Write("file", "");
    // The name is held by a file in another case, which is no folder to report as already there.
    EXPECT_FALSE(fs_.CreateDirectory(root_ + "FILE"));
    // Remove takes an empty folder as well as a file.
    EXPECT_TRUE(fs_.Remove(root_ + "new"));
    EXPECT_FALSE(fs_.DirectoryExists(root_ + "New"));
}

TEST_F(PosixFileSystemTest, CaseInsensitiveLookupsSeeLaterChangesToTheFolder)
{
    MakeDir("Songs");
    Write("Songs/First.MID", "");
    // A folder last changed long ago is the kind whose reading may be kept between lookups.
    const timespec old[2] = {{1000000000, 0}, {1000000000, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, (root_ + "Songs").c_str(), old, 0), 0);

    EXPECT_EQ(fs_.Resolve(root_ + "songs/first.mid"), root_ + "Songs/First.MID");
    // This miss matters: an answer remembered from it must not hide the file that is added next.
    EXPECT_EQ(fs_.Resolve(root_ + "songs/second.mid"), "");

    Write("Songs/Second.Mid", "");
    EXPECT_EQ(fs_.Resolve(root_ + "songs/second.mid"), root_ + "Songs/Second.Mid");
    // Dates the folder back to the very time it had at the first lookup. A kept reading matched by
    // modification time alone could then pass for current, although "Second.Mid" has been added
    // since.
    ASSERT_EQ(::utimensat(AT_FDCWD, (root_ + "Songs").c_str(), old, 0), 0);
    EXPECT_EQ(fs_.Resolve(root_ + "songs/SECOND.MID"), root_ + "Songs/Second.Mid");

    // The rename goes straight to the system, as another program's would, so fs_ can learn of it
    // only from the folder. The old name must vanish and the new one appear.
    ASSERT_EQ(::rename((root_ + "Songs/First.MID").c_str(), (root_ + "Songs/Renamed.mid").c_str()),
              0);
    EXPECT_EQ(fs_.Resolve(root_ + "songs/first.mid"), "");
    EXPECT_EQ(fs_.Resolve(root_ + "songs/renamed.MID"), root_ + "Songs/Renamed.mid");

    // A twin spelled closer to the front of byte order takes over once it appears.
    ASSERT_EQ(::utimensat(AT_FDCWD, (root_ + "Songs").c_str(), old, 0), 0);
    EXPECT_EQ(fs_.Resolve(root_ + "songs/RENAMED.Mid"), root_ + "Songs/Renamed.mid");
    Write("Songs/RENAMED.MID", "");
    // The asked spelling matches neither twin exactly, so byte order decides: after the shared
    // 'R', 'E' (0x45) sorts before 'e' (0x65).
    EXPECT_EQ(fs_.Resolve(root_ + "songs/renamed.Mid"), root_ + "Songs/RENAMED.MID");
}

}  // namespace
