// Tests of the playlist's files: golden .jgm bytes, loading (and every way it can fail
// without touching the list), legacy playlists and their conversion, the two exports.
#include "library/CPlayList.h"

#include "fakes/CFakePrompter.h"
#include "fakes/CMemoryFileSystem.h"
#include "library/CArchive.h"
#include "library/MediaKinds.h"
#include "platform/posix/CPosixFileSystem.h"
#include "player/CJinglorSettings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <random>

namespace {

// Runs CPlayList through its file formats and compares exact bytes, entries, messages and flags.
// The serialize tests work on archives in memory; the fixture tests use a fake file system and a
// prompter that records messages; one test uses a real temporary folder. The legacy tests at the
// end compare a list read from text with one built line by line. This constant needs its explicit
// length because zero bytes would otherwise end it: integers 70 and 93, the prefixed title and a
// two-byte count make 4 + 4 + 9 + 2 = 19.
const std::string kEmptyUntitled("\x46\0\0\0\x5D\0\0\0\x08Untitled\0\0", 19);

std::vector<std::string> Names(const CPlayList& list)
{
    std::vector<std::string> names;
    for (const CSongFile& song : list.GetEntries()) names.push_back(song.GetFilename());
    return names;
}

// Serialize works in both directions, decided by the archive: one built empty is written to, one
// built from bytes is read from. That is why the list is taken by non-const reference even though
// it is only written out here.
std::string Serialized(CPlayList& list)
{
    CArchive archive;
    list.Serialize(archive);
    return archive.Bytes();
}

class CPlayListFilesTest : public ::testing::Test {
protected:
    CPlayListFilesTest() : platform_{&fs_, &prompter_}, settings_(platform_), list_(platform_)
    {
        fs_.AddFolder("/lists");
    }

    // The list the tests load over: any failed load must leave exactly this.
    void FillLive()
    {
        list_.SetTitle("Live");
        list_.Add(CSongFile("live.mid", "Live", "", 10));
        // A successful load clears this flag, so setting it lets ExpectLiveUnchanged notice a
        // failed load that cleared it anyway.
        list_.SetModified(true);
    }
    void ExpectLiveUnchanged()
    {
        EXPECT_EQ(list_.GetTitle(), "Live");
        EXPECT_EQ(Names(list_), (std::vector<std::string>{"live.mid"}));
        EXPECT_TRUE(list_.IsModified());
    }

    CMemoryFileSystem fs_;
    CFakePrompter prompter_;
    // Members are built in the order declared here, whatever the initializer list says. The
    // settings and the list are constructed from platform_, so it must stay above them.
    SPlatform platform_;
    CJinglorSettings settings_;
    CPlayList list_;
};

TEST(CPlayListSerialize, EmptyUntitledListIsNineteenBytes)
{
    CPlayList list;
    EXPECT_EQ(Serialized(list), kEmptyUntitled);

    CPlayList back;
    // The list is given a title and an entry first, so the test shows that reading replaces old
    // contents instead of adding to them.
    back.SetTitle("Other");
    back.Add(CSongFile("x.mid", "", "", -1));
    CArchive in(kEmptyUntitled);
    ASSERT_TRUE(back.Serialize(in));
    EXPECT_TRUE(back.IsLoaded());
    EXPECT_EQ(back.GetCount(), 0);
    EXPECT_EQ(back.GetTitle(), "Untitled");
}

TEST(CPlayListSerialize, EntriesGoldenBytes)
{
    CPlayList list;
    list.SetTitle("T");
    list.Add(CSongFile("b.mp3", "", "", -1));
    list.Add(CSongFile("a.mid", "Tune", "Me", 95));
    // The strings are split after some length bytes because a hex escape takes every hex digit
    // that follows: "\x05a.mid" in one piece would read as \x5A. The entry added last comes first,
    // and an empty title is written as the filename, so b.mp3 appears twice. 0x5F is the length 95
    // and four FF bytes are -1.
    const std::string expected("\x46\0\0\0\x5D\0\0\0"
                               "\x01T"
                               "\x02\0"
                               "\x05"
                               "a.mid"
                               "\x04Tune"
                               "\x02Me"
                               "\x5F\0\0\0"
                               "\x05"
                               "b.mp3"
                               "\x05"
                               "b.mp3"
                               "\x00"
                               "\xFF\xFF\xFF\xFF",
                               8 + 2 + 2 + 6 + 5 + 3 + 4 + 6 + 6 + 1 + 4);
    EXPECT_EQ(Serialized(list), expected);

    CPlayList back;
    CArchive in(expected);
    ASSERT_TRUE(back.Serialize(in));
    EXPECT_EQ(Serialized(back), expected);
}

TEST(CPlayListSerialize, LongTitlesUseTheEscapes)
{
    struct SCase {
        std::size_t length;
        std::string prefix;
    };
    // The prefixes for 255 and 65534 contain zero bytes and need an explicit size; the one for 300
    // has none.
    const SCase cases[] = {
        {254, std::string("\xFE")},
        {255, std::string("\xFF\xFF\x00", 3)},
        {300, std::string("\xFF\x2C\x01")},
        {65534, std::string("\xFF\xFF\xFF\xFE\xFF\x00\x00", 7)},
    };
    for (const SCase& c : cases) {
        CPlayList list;
        list.SetTitle(std::string(c.length, 't'));
        const std::string bytes = Serialized(list);
        EXPECT_EQ(bytes.substr(8, c.prefix.size()), c.prefix) << c.length;
        // Eight bytes of signature come before the title and a two-byte entry count of 0 follows
        // it. For 300 characters that is 8 + 3 + 300 + 2 = 313.
        EXPECT_EQ(bytes.size(), 8 + c.prefix.size() + c.length + 2);
        CPlayList back;
        CArchive in(bytes);
        ASSERT_TRUE(back.Serialize(in));
        EXPECT_EQ(back.GetTitle().size(), c.length);
    }
}

TEST(CPlayListSerialize, OtherSignatureReadsNothing)
{
    std::string bytes = kEmptyUntitled;
    // Offset 4 is the low byte of the second integer, so this turns 93 into 94 and leaves the rest
    // of the file valid.
    bytes[4] = 94;
    CPlayList list;
    list.SetTitle("Kept");
    CArchive in(bytes);
    // An unknown signature is not a read error: Serialize returns true and only IsLoaded tells
    // that nothing was taken. A caller has to check both to tell a foreign file from a damaged
    // one.
    ASSERT_TRUE(list.Serialize(in));
    EXPECT_FALSE(list.IsLoaded());
    EXPECT_EQ(list.GetTitle(), "Kept");
}

TEST(CPlayListSerialize, UnsortedFileIsPutInOrder)
{
    CArchive out;
    out.WriteInt32(70);
    out.WriteInt32(93);
    out.WriteString("T");
    // The count is the number of records in the file, not of entries that remain: four are written
    // here and three are kept after the duplicate is dropped.
    out.WriteCount(4);
    for (const char* name : {"c.mid", "a.mod", "A.MID", "a.mid"})
        CSongFile(name, "", "", -1).Serialize(out);
    CPlayList list;
    CArchive in(out.Bytes());
    ASSERT_TRUE(list.Serialize(in));
    // Entries are ordered by kind before name, so c.mid comes before a.mod. A.MID and a.mid are
    // the same name without regard to case, and the one that stood earlier in the file stays.
    EXPECT_EQ(Names(list), (std::vector<std::string>{"A.MID", "c.mid", "a.mod"}));
    EXPECT_EQ(list.IndexOf("a.mod"), 2);
}

TEST_F(CPlayListFilesTest, SaveAndLoadRoundTrip)
{
    CPlayList saved(platform_);
    saved.SetTitle("Songs");
    saved.Add(CSongFile("a.mid", "Tune", "Me", 95));
    saved.Add(CSongFile("z.rm", "", "", -1));
    saved.SetModified(true);
    ASSERT_TRUE(saved.Save("/lists/songs.jgm"));
    EXPECT_TRUE(saved.IsModified()) << "Save leaves the flag alone";
    EXPECT_EQ(fs_.atomicWrites, 1);

    FillLive();
    // The filter belongs to the live list and not to the file, so a load must replace the entries
    // and leave the filter text alone.
    list_.filter.FilterStr1 = "kept";
    std::string path = "/lists/songs.jgm";
    ASSERT_TRUE(list_.Load(path, true));
    EXPECT_EQ(path, "/lists/songs.jgm");
    EXPECT_EQ(list_.GetTitle(), "Songs");
    EXPECT_EQ(Names(list_), (std::vector<std::string>{"a.mid", "z.rm"}));
    EXPECT_EQ(list_.GetSong("a.mid").length, 95);
    EXPECT_FALSE(list_.IsModified());
    EXPECT_EQ(list_.filter.FilterStr1, "kept");
    EXPECT_TRUE(prompter_.prompts.empty());
}

TEST_F(CPlayListFilesTest, SaveFailureIsReported)
{
    fs_.failWrites = true;
    EXPECT_FALSE(list_.Save("/lists/x.jgm"));
    EXPECT_EQ(prompter_.LastText(), "ERROR: Unable to save the playlist file /lists/x.jgm.");
    EXPECT_FALSE(fs_.FileExists("/lists/x.jgm"));
    // A list built without a platform was given no file system or prompter, and Save must still
    // answer with false.
    CPlayList quiet;
    EXPECT_FALSE(quiet.Save("/lists/x.jgm"));
}

TEST_F(CPlayListFilesTest, LoadMissingFile)
{
    FillLive();
    std::string path = "/lists/none.jgm";
    EXPECT_FALSE(list_.Load(path, true));
    EXPECT_EQ(prompter_.LastText(),
              "ERROR: Unable to open playlist file /lists/none.jgm for reading!");
    ExpectLiveUnchanged();
}

TEST_F(CPlayListFilesTest, LoadTruncatedAtEveryOffsetChangesNothing)
{
    CPlayList saved(platform_);
    saved.SetTitle("Three");
    saved.Add(CSongFile("a.mid", "Tune", "Me", 95));
    saved.Add(CSongFile("b.mod", "", "", -1));
    // The 300-character title needs the three-byte length form, so some of the cuts below fall
    // inside an escaped length and not just inside plain text.
    saved.Add(CSongFile("c.mp3", std::string(300, 'L'), "", 7));
    ASSERT_TRUE(saved.Save("/lists/full.jgm"));
    const std::string bytes = fs_.files["/lists/full.jgm"];
    FillLive();
    // The loop stops one short of the full size, since the whole file would load. A cut of 0, an
    // empty file, also has to count as damaged and not as an unrecognized format.
    for (std::size_t cut = 0; cut < bytes.size(); ++cut) {
        fs_.files["/lists/cut.jgm"] = bytes.substr(0, cut);
        std::string path = "/lists/cut.jgm";
        const std::size_t before = prompter_.prompts.size();
        EXPECT_FALSE(list_.Load(path, true)) << cut;
        // The text check alone would prove little, because the previous round left the same
        // message behind. The prompt count shows that this load reported its own failure, and just
        // once.
        ASSERT_EQ(prompter_.prompts.size(), before + 1) << cut;
        EXPECT_EQ(prompter_.LastText(),
                  "ERROR: The playlist file /lists/cut.jgm is damaged and cannot be read.")
            << cut;
        EXPECT_EQ(prompter_.prompts.back().icon, EPromptIcon::Error);
        ExpectLiveUnchanged();
    }
}

TEST_F(CPlayListFilesTest, HostileLengthsAreRefused)
{
    const std::string header("\x46\0\0\0\x5D\0\0\0", 8);
    // The signature is valid in all four, so the refusal has to come from the claimed sizes. In
    // the last case the title T and a count of 1 are followed by a name length of 0x10000000,
    // which is 268435456, with no bytes after it.
    const std::string cases[] = {
        header + std::string("\x01T\xFF\xFF\xFF\xFF\xFF\xFF", 8),  // four billion entries
        header + std::string("\x01T\xFF\xFF\x00\x00\x01\x00", 8),  // 65536 entries, no bytes
        header + std::string("\xFF\xFF\xFF\xFF\xFF\xFF\x7F", 7),   // 2 GB title
        header + std::string("\x01T\x01\x00\xFF\xFF\xFF\x00\x00\x00\x10", 11),  // 256 MB name
    };
    FillLive();
    for (const std::string& bytes : cases) {
        fs_.files["/lists/bad.jgm"] = bytes;
        std::string path = "/lists/bad.jgm";
        EXPECT_FALSE(list_.Load(path, true));
        EXPECT_EQ(prompter_.LastText(),
                  "ERROR: The playlist file /lists/bad.jgm is damaged and cannot be read.");
        ExpectLiveUnchanged();
    }
}

TEST_F(CPlayListFilesTest, NotAPlaylist)
{
    FillLive();
    // The legacy header is matched with regard to case, so the lower-case one is refused even
    // though a proper entry line follows it. The last text is the empty list with its second
    // integer changed from 93 to 94.
    const std::string texts[] = {
        "hello there, no playlist\r\n", "jgl#54_format\r\n\r\na.mid \\ A \\  \\ -1\r\n",
        std::string("\x46\0\0\0\x5E\0\0\0\x08Untitled\0\0", 19),  // 70 and 94
    };
    for (const std::string& text : texts) {
        fs_.files["/lists/x.jgl"] = text;
        std::string path = "/lists/x.jgl";
        EXPECT_FALSE(list_.Load(path, true));
        EXPECT_EQ(prompter_.LastText(),
                  "ERROR: Jinglor does not recognize the file /lists/x.jgl as a valid PlayList.");
        ExpectLiveUnchanged();
    }
}

TEST_F(CPlayListFilesTest, LegacyPlaylistIsConvertedBesideIt)
{
    // Blanks around the header are ignored, and lines may end in CR LF or LF alone. The line
    // without separators gives no entry. The last line has the name of the first in another case,
    // so it replaces that entry, spelling included.
    fs_.files["/lists/old.jgl"] = "  JGL#54_FORMAT \t\r\n\r\n"
                                  "a.mid \\ Tune \\ Me \\ 95\r\n"
                                  "b.mp3 \\ b.mp3 \\  \\ -1\n"
                                  "no separator here\r\n"
                                  "A.MID \\ Later \\ wins \\ 3\r\n";
    FillLive();
    std::string path = "/lists/old.jgl";
    ASSERT_TRUE(list_.Load(path, true));
    // The path is an in-out argument: after a conversion it names the new file, so that a later
    // save by the caller goes there and the old playlist keeps its format.
    EXPECT_EQ(path, "/lists/!_old.jgl");
    EXPECT_EQ(Names(list_), (std::vector<std::string>{"A.MID", "b.mp3"}));
    EXPECT_EQ(list_.GetSong("a.mid").Title(), "Later");
    EXPECT_EQ(list_.GetTitle(), "Untitled");
    EXPECT_FALSE(list_.IsModified());
    ASSERT_EQ(prompter_.prompts.size(), 1u);
    EXPECT_EQ(prompter_.prompts[0].text,
              "NOTE: Your Playlist has been converted into the format used by this version of "
              "Jinglor.  The new file has been saved as /lists/!_old.jgl.");
    EXPECT_EQ(prompter_.prompts[0].icon, EPromptIcon::Information);

    CPlayList converted(platform_);
    // The converted file keeps the .jgl ending but holds the binary form, so loading it again
    // works only because the format is told from the contents and not from the extension.
    std::string newPath = "/lists/!_old.jgl";
    ASSERT_TRUE(converted.Load(newPath, false));
    EXPECT_EQ(Names(converted), Names(list_));
    EXPECT_EQ(fs_.files["/lists/!_old.jgl"].substr(0, 8), std::string("\x46\0\0\0\x5D\0\0\0", 8));
}

TEST_F(CPlayListFilesTest, LegacyWithoutConversionOrWhenTheSaveFails)
{
    fs_.files["/lists/old.jgl"] = "JGL#54_FORMAT\r\n\r\na.mid \\ Tune \\ Me \\ 95\r\n";
    std::string path = "/lists/old.jgl";
    ASSERT_TRUE(list_.Load(path, false));
    EXPECT_EQ(path, "/lists/old.jgl");
    EXPECT_FALSE(fs_.FileExists("/lists/!_old.jgl"));
    EXPECT_TRUE(prompter_.prompts.empty());

    // A failed conversion does not fail the load. The entries are already read, so Load returns
    // true, reports the save error and leaves the path on the old file.
    fs_.failWrites = true;
    CPlayList other(platform_);
    ASSERT_TRUE(other.Load(path, true));
    EXPECT_EQ(path, "/lists/old.jgl") << "no conversion happened";
    EXPECT_EQ(prompter_.LastText(), "ERROR: Unable to save the playlist file /lists/!_old.jgl.");
    EXPECT_EQ(other.GetCount(), 1);
}

TEST_F(CPlayListFilesTest, ExportLegacyAndReadItBack)
{
    list_.Add(CSongFile("a.mid", "Tune", "Me", 95));
    list_.Add(CSongFile("b.mp3", "b.mp3", "", -1));
    ASSERT_TRUE(list_.ExportLegacy("/lists/out.jgl"));
    // An empty description still takes its place between two separators, which leaves two spaces
    // there. Without it the length -1 would be read as the description.
    EXPECT_EQ(fs_.files["/lists/out.jgl"],
              "JGL#54_FORMAT\r\n\r\na.mid \\ Tune \\ Me \\ 95\r\nb.mp3 \\ b.mp3 \\  \\ -1\r\n");

    CPlayList back(platform_);
    std::string path = "/lists/out.jgl";
    ASSERT_TRUE(back.Load(path, false));
    ASSERT_EQ(back.GetCount(), 2);
    EXPECT_EQ(back.GetItem(0).Title(), "Tune");
    EXPECT_EQ(back.GetItem(0).Description(), "Me");
    EXPECT_EQ(back.GetItem(0).length, 95);
    EXPECT_EQ(back.GetItem(1).Filename(), "b.mp3");
    EXPECT_EQ(back.GetItem(1).length, -1);
}

TEST_F(CPlayListFilesTest, ExportTextAlignsNamesAndSkipsMissingFiles)
{
    fs_.AddFile("/m/abc.mid", std::string(10, 'x'));
    fs_.AddFile("/m/x.mid", std::string(20, 'x'));
    settings_.AddDirectory("/m");
    list_.Add(CSongFile("abc.mid", "Abc", "", -1));
    list_.Add(CSongFile("x.mid", "X", "Y", 61));
    // This file does not exist on the fake disk, so it gets no line in the export. Its 16
    // characters still set the width of the name column.
    list_.Add(CSongFile("longest-name.mid", "Gone", "", -1));
    ASSERT_TRUE(list_.ExportText("/lists/out.txt", settings_));
    // Names are aligned to the right in 16 columns: nine spaces before the 7 characters of
    // abc.mid, eleven before the 5 of x.mid. The time appears only for the entry with a known
    // length, where 61 seconds become 01:01.
    EXPECT_EQ(fs_.files["/lists/out.txt"], "         abc.mid: Abc -> 10 bytes <-\r\n"
                                           "           x.mid: X (Y) -> 20 bytes (01:01) <-\r\n");

    fs_.failWrites = true;
    EXPECT_FALSE(list_.ExportText("/lists/out2.txt", settings_));
    EXPECT_EQ(prompter_.LastText(), "ERROR: Unable to open /lists/out2.txt for writing.");
    EXPECT_FALSE(list_.ExportLegacy("/lists/out2.jgl"));
    EXPECT_EQ(prompter_.LastText(), "ERROR: Unable to open /lists/out2.jgl for writing.");
}

TEST_F(CPlayListFilesTest, ExportTextWidthOfTheFoundNames)
{
    fs_.AddFile("/m/abc.mid", "x");
    fs_.AddFile("/m/x.mid", "x");
    settings_.AddDirectory("/m");
    list_.Add(CSongFile("abc.mid", "", "", -1));
    list_.Add(CSongFile("x.mid", "", "", -1));
    ASSERT_TRUE(list_.ExportText("/lists/w.txt", settings_));
    const std::string text = fs_.files["/lists/w.txt"];
    // The longest name here has 7 characters, so abc.mid starts its line unpadded and x.mid gets
    // two spaces.
    EXPECT_EQ(text.substr(0, 9), "abc.mid: ");
    EXPECT_NE(text.find("\r\n  x.mid: "), std::string::npos);
}

}  // namespace

namespace {

// The same round trip on the real file-system view, in a temporary folder: the list is
// saved atomically, found again without regard to case, and scanned and located there.
TEST(CPlayListOnDisk, SaveLoadScanAndRelocate)
{
    // The pattern is a writable array, not a pointer to a literal, because mkdtemp replaces the X
    // characters in place with the name of the folder it made.
    char pattern[] = "/tmp/jinglor-playlist-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const std::string root = std::string(pattern) + "/";
    CPosixFileSystem fs{GetFileType};
    CFakePrompter prompter;
    const SPlatform platform{&fs, &prompter};
    ASSERT_TRUE(fs.WriteFileAtomic(root + "Tune.MID", "x"));
    ASSERT_TRUE(fs.WriteFileAtomic(root + "b.mp3", "yy"));

    CPlayList scanned(platform);
    CPlayList found(platform);
    const int kinds[4] = {1, 1, 1, 1};
    EXPECT_EQ(scanned.ScanDirectory(root, kinds, found), 2);
    // The scan puts Tune.MID into the list in lower case, so the spelling on disk has to be
    // recovered by a later lookup.
    EXPECT_EQ(Names(found), (std::vector<std::string>{"tune.mid", "b.mp3"}));

    found.SetTitle("Disk");
    ASSERT_TRUE(found.Save(root + "List.jgm"));
    CPlayList loaded(platform);
    // The file was saved as List.jgm; on a case-sensitive disk this spelling opens only through
    // the lookup that ignores case.
    std::string path = root + "list.JGM";
    ASSERT_TRUE(loaded.Load(path, false));
    EXPECT_EQ(loaded.GetTitle(), "Disk");
    EXPECT_EQ(Names(loaded), Names(found));

    CJinglorSettings settings(platform);
    settings.AddDirectory(root);
    loaded.RelocateAll(settings);
    // The entry is called tune.mid, but its cached path must carry the spelling on disk, or
    // opening the file by that path would fail where case matters.
    EXPECT_EQ(loaded.GetSong("tune.mid").GetCachedPath(), root + "Tune.MID");
    EXPECT_EQ(loaded.GetSong("b.mp3").GetDisplayText(false, settings), "b.mp3 -> 2 bytes <-");
    EXPECT_TRUE(prompter.prompts.empty());

    std::error_code ignored;
    // The overload with an error code does not throw, so trouble while cleaning up cannot fail a
    // test whose checks have passed.
    std::filesystem::remove_all(root, ignored);
}

}  // namespace

namespace {

// Every field of every entry, so two lists compare whole.
std::vector<std::string> Records(const CPlayList& list)
{
    std::vector<std::string> out;
    for (const CSongFile& song : list.GetEntries())
        out.push_back(song.GetFilename() + "|" + song.GetTitle() + "|" + song.GetDescription() +
                      "|" + std::to_string(song.length));
    return out;
}

TEST(CPlayListLegacy, LinesInAnyOrderGiveTheListThatOneInsertionPerLineGave)
{
    // Lines out of order, names repeated in other cases (the last line counts), names of no
    // kind, lines without a name, into an empty list and into one that holds some names.
    std::mt19937 random(54);
    for (int size : {0, 1, 2, 50, 3000}) {
        std::string text;
        std::vector<std::string> lines;
        for (int i = 0; i < size; ++i) {
            // Numbers come from 0 to size / 2, so names are bound to repeat in the larger lists:
            // 50 lines share 26 numbers.
            const int n = static_cast<int>(random() % static_cast<unsigned>(size / 2 + 1));
            static const char* const kExt[] = {".mid", ".MOD", ".xm", ".mp3",
                                               ".rm",  ".txt", ".S3M"};
            // The extension follows from the number, so lines with the same number differ at most
            // in the case of their first letter and mean the same entry. Number 3, for example,
            // gives Tune3.mp3 or tune3.mp3.
            std::string name =
                (random() % 3 == 0 ? "Tune" : "tune") + std::to_string(n) + kExt[n % 7];
            if (random() % 17 == 0) name.clear();
            // The line's position goes into the title, so comparing records shows which of several
            // lines for one name was kept.
            lines.push_back(name + " \\ Title " + std::to_string(i) + " \\ desc \\ " +
                            std::to_string(i % 300));
        }
        for (const std::string& line : lines) text += line + (random() % 2 ? "\r\n" : "\n");
        for (bool startFilled : {false, true}) {
            CPlayList read;
            CPlayList byLine;
            if (startFilled) {
                // None of these names can come from the lines, where number 1 gives .MOD and 4
                // gives .rm. All four must therefore survive, with the new entries sorted in
                // around them.
                for (const char* name : {"tune1.mid", "zzz.mid", "a.mp3", "tune4.mp3"}) {
                    read.Add(CSongFile(name, "old", "", 1));
                    byLine.Add(CSongFile(name, "old", "", 1));
                }
            }
            // Clears what filling the list may have set, so that the flag checked below can only
            // come from ReadLegacy.
            read.SetModified(false);
            read.ReadLegacy(text);
            // What each line did before: replace the entry of its name, else insert it.
            CSongFile record;
            for (const std::string& line : lines) {
                // One record serves for all lines, so the reference list is right only if
                // ReadLegacyLine replaces every field, and empties the name when a line has none.
                record.ReadLegacyLine(line);
                if (!record.Filename().empty()) byLine.UpdateOrAdd(record, true);
            }
            EXPECT_EQ(Records(read), Records(byLine)) << size << " " << startFilled;
            EXPECT_EQ(read.IsModified(), size > 0) << size;
            // Equal records do not prove that names are found at the right place, so the lookup by
            // name is compared for each entry as well.
            for (const CSongFile& song : byLine.GetEntries())
                ASSERT_EQ(read.IndexOf(song.GetFilename()), byLine.IndexOf(song.GetFilename()))
                    << song.Filename();
        }
    }
}

TEST(CPlayListLegacy, AnOrderedFileWithLinesAppendedGivesWhatOneInsertionPerLineGave)
{
    // A file as a rescan writes it, then the lines the Auditioner appends: in order but for
    // its end, which is sorted on its own and merged in.
    std::vector<std::string> ordered;
    // Starting at 100 gives all numbers three digits, so their order as text is their order as
    // numbers and the block is already sorted.
    for (int i = 0; i < 40; ++i) {
        const std::string n = std::to_string(100 + i);
        ordered.push_back("tune" + n + ".mid \\ Tune " + n + " \\  \\ -1");
    }
    struct SCase {
        const char* name;
        std::vector<std::string> appended;
    };
    // The appended lines cover replacing, inserting before, between and after, and repeating
    // everything. For a name given more than once the last line counts: tune120.mid ends up as
    // TUNE120.MID with the title Second and the length 2.
    const SCase cases[] = {
        {"one name edited", {"tune120.mid \\ Edited \\ d \\ 5"}},
        {"the same name edited twice, in another case",
         {"tune120.mid \\ First \\  \\ 1", "TUNE120.MID \\ Second \\  \\ 2"}},
        {"names before, among and after the others",
         {"tune200.mid \\ After \\  \\ 3", "a.mid \\ Before \\  \\ 4",
          "tune115x.mid \\ Among \\  \\ 5", "tune100.mid \\ First \\  \\ 6"}},
        {"a kind that sorts first", {"x.mp3 \\ Mp3 \\  \\ 7", "tune139.mid \\ Last \\  \\ 8"}},
        {"the whole file again", ordered},
        {"only the last name", {"tune139.mid \\ Again \\  \\ 9"}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> lines = ordered;
        lines.insert(lines.end(), c.appended.begin(), c.appended.end());
        std::string text;
        for (const std::string& line : lines) text += line + "\r\n";
        CPlayList read;
        read.ReadLegacy(text);
        CPlayList byLine;
        CSongFile record;
        // Unlike the random test, this loop needs no check for empty names, because every line
        // here has one.
        for (const std::string& line : lines) {
            record.ReadLegacyLine(line);
            byLine.UpdateOrAdd(record, true);
        }
        EXPECT_EQ(Records(read), Records(byLine));
    }
}

}  // namespace
