// Tests of the media-kind classification, the file-name order and the text helpers.
#include "library/MediaKinds.h"

#include "fakes/CMemoryFileSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <random>
#include <string>

namespace {

// Each row checks two routes to a kind: straight from the name, and from the type expected for
// that name. A name without a known extension must give NO_KIND by both, so GetMediaKindOfType has
// to pass NO_KIND through.
TEST(MediaKinds, FileTypeAndKindByExtension)
{
    struct SCase {
        const char* name;
        int fileType;
        int kind;
    };
    // Types 0 to 7 fold into kinds 0 to 3: the four types 1 to 4 share kind 1, and 6 and 7 share
    // kind 3. Only the last extension counts, so "a.mid.it" is type 4 and "a.mid." has none, and a
    // dot in a folder name does not count. The literal with bytes above 127 is split before its
    // 'd' because 'd' is a hex digit and would otherwise be read into the escape.
    static constexpr SCase kCases[] = {
        {"Song.MID", 0, 0},
        {"x.mod", 1, 1},
        {"x.S3m", 2, 1},
        {"x.xm", 3, 1},
        {"tune.IT", 4, 1},
        {"a.mp3", 5, 2},
        {"x.RA", 6, 3},
        {"x.rm", 7, 3},
        {"a.midi", NO_KIND, NO_KIND},
        {"readme", NO_KIND, NO_KIND},
        {"", NO_KIND, NO_KIND},
        {"dir.mid/readme", NO_KIND, NO_KIND},
        {"C:\\music\\a.Mid", 0, 0},
        {".mid", 0, 0},
        {".xm", 3, 1},
        {"a.mP3", 5, 2},
        {"a.mi", NO_KIND, NO_KIND},
        {"xm", NO_KIND, NO_KIND},
        {"a.xmm", NO_KIND, NO_KIND},
        {"a.mid.", NO_KIND, NO_KIND},
        {"a.m.d", NO_KIND, NO_KIND},
        {"a.mid.it", 4, 1},
        {"a.\xcd\xa9"
         "d",
         NO_KIND, NO_KIND},
        {"caf\xc3\xa9.mod", 1, 1},
    };
    for (const SCase& c : kCases) {
        EXPECT_EQ(GetFileType(c.name), c.fileType) << c.name;
        EXPECT_EQ(GetMediaKind(c.name), c.kind) << c.name;
        EXPECT_EQ(GetMediaKindOfType(c.fileType), c.kind) << c.name;
    }
    EXPECT_EQ(GetFileTypeLabel(0), "MIDI Files");
    EXPECT_EQ(GetFileTypeLabel(7), "RM Files");
    EXPECT_EQ(GetFileTypeLabel(NO_KIND), "");
}

// Only the sign of the result is checked. The type decides before the name, so "b.mid" (type 0)
// precedes "a.mod" (type 1), and a file of no known type comes after the typed ones it is compared
// with here.
TEST(MediaKinds, CompareFileNamesTypeFirstThenFoldedName)
{
    EXPECT_LT(CompareFileNames("b.mid", "a.mod"), 0);
    EXPECT_EQ(CompareFileNames("A.MID", "a.mid"), 0);
    // '_' (0x5F) lies between 'Z' (0x5A) and 'a' (0x61), so this holds only when letters fold to
    // lower case. Folding to upper case would turn the order round.
    EXPECT_LT(CompareFileNames("_x.mid", "a.mid"), 0);
    EXPECT_LT(CompareFileNames("z.mp3", "a.txt"), 0);
    EXPECT_GT(CompareFileNames("a.txt", "z.mp3"), 0);
    EXPECT_LT(CompareFileNames("a.mid", "ab.mid"), 0);
    // Bytes above 127 compare unsigned, after every ASCII letter.
    EXPECT_LT(CompareFileNames("z.mid", "\xc3\xa9.mid"), 0);
}

// The directory keeps its closing separator, so directory plus file name gives the path back
// unchanged. Both kinds of slash end a folder, and a bare file name has an empty directory.
TEST(MediaKinds, PathPieces)
{
    EXPECT_EQ(PathFileName("C:\\music\\a.mid"), "a.mid");
    EXPECT_EQ(PathDirectory("C:\\music\\a.mid"), "C:\\music\\");
    EXPECT_EQ(PathFileName("/home/u/music/a.mid"), "a.mid");
    EXPECT_EQ(PathDirectory("/home/u/music/a.mid"), "/home/u/music/");
    EXPECT_EQ(PathDirectory("a.mid"), "");
    EXPECT_EQ(PathDirectory(""), "");
    EXPECT_EQ(PathFileName("C:\\x\\"), "");
    EXPECT_EQ(PathExtension("C:\\x\\Song.MID"), ".mid");
    // The dot in the folder "a.b" must not count: the extension is looked for in the file name
    // alone.
    EXPECT_EQ(PathExtension("/a.b/readme"), "");
    EXPECT_EQ(PathExtension("archive.tar.GZ"), ".gz");
}

TEST(MediaKinds, FormatFileSizeSwitchPoints)
{
    struct SCase {
        std::int32_t bytes;
        const char* text;
    };
    // The unit changes at 1000 but the division is by 1024, which is why values just past a switch
    // read below one. 1000 / 1024 gives 0.98 KB, 1023999 / 1024 rounds to 1000.00 KB, and one byte
    // more moves on to 0.98 MB.
    static constexpr SCase kCases[] = {
        {-1, "(size unknown)"},   {0, "0 bytes"},          {999, "999 bytes"},
        {1000, "0.98 KB"},        {1023999, "1000.00 KB"}, {1000 * 1024, "0.98 MB"},
        {1024 * 1024, "1.00 MB"},
    };
    for (const SCase& c : kCases) EXPECT_EQ(FormatFileSize(c.bytes), c.text) << c.bytes;
}

TEST(MediaKinds, GetFileSizeTextLooksTheFileUp)
{
    CMemoryFileSystem fs;
    fs.AddFile("/m/Tune.mid", std::string(1500, 'x'));
    // 1500 / 1024 is 1.46. The name is asked for in another case than it was stored. A missing
    // file and a null file system both read as an unknown size.
    EXPECT_EQ(GetFileSizeText(&fs, "/m/tune.mid"), "1.46 KB");
    EXPECT_EQ(GetFileSizeText(&fs, "/m/none.mid"), "(size unknown)");
    EXPECT_EQ(GetFileSizeText(nullptr, "/m/tune.mid"), "(size unknown)");
}

TEST(MediaKinds, FormatTimeShortAndLong)
{
    struct SCase {
        int seconds;
        const char* shortText;
        const char* longText;
    };
    // The short form shows hours only from 3600 seconds on. The long form leaves out parts that
    // are zero, as in 3601, and only the hours take a plural. 7325 seconds split into 2 hours, 2
    // minutes and 5 seconds.
    static constexpr SCase kCases[] = {
        {0, "00:00", "0 sec"},
        {59, "00:59", "59 sec"},
        {60, "01:00", "1 min"},
        {3600, "01:00:00", "1 hr"},
        {2 * 3600 + 2 * 60 + 5, "02:02:05", "2 hrs 2 min 5 sec"},
        {3601, "01:00:01", "1 hr 1 sec"},
        {-1, "???", "Time unknown"},
    };
    for (const SCase& c : kCases) {
        EXPECT_EQ(FormatTime(c.seconds, false), c.shortText) << c.seconds;
        EXPECT_EQ(FormatTime(c.seconds, true), c.longText) << c.seconds;
    }
}

TEST(MediaKinds, RandomIndexStaysInRangeAndFollowsTheSeed)
{
    SeedRandom(1234);
    std::vector<int> first;
    bool sawLast = false;
    for (int i = 0; i < 2000; ++i) {
        EXPECT_EQ(RandomIndex(1), 0);
        const int r = RandomIndex(7);
        EXPECT_GE(r, 0);
        EXPECT_LT(r, 7);
        // Seeing 6 at least once shows that the top index can be reached, which the two range
        // checks alone would not.
        sawLast = sawLast || r == 6;
        first.push_back(r);
    }
    EXPECT_TRUE(sawLast);
    SeedRandom(1234);
    for (int i = 0; i < 2000; ++i) {
        // The replay repeats this call because the first pass made it too. If it draws from the
        // generator, leaving it out would shift the later values against the recorded ones.
        RandomIndex(1);
        ASSERT_EQ(RandomIndex(7), first[static_cast<std::size_t>(i)]);
    }
    // The first draws of the classic generator seeded with 1 are 41, 18467, 6334.
    SeedRandom(1);
    EXPECT_EQ(RandomIndex(32767), 41);
    EXPECT_EQ(RandomIndex(32767), 18467);
    EXPECT_EQ(RandomIndex(32767), 6334);
}

TEST(MediaKinds, CaseFoldingTouchesAsciiOnly)
{
    // The last two bytes are a capital letter in UTF-8. They must stay as they are, since folding
    // single bytes of a longer sequence would damage the text.
    EXPECT_EQ(ToLowerAscii("AbC\xc3\x89"), "abc\xc3\x89");
    EXPECT_TRUE(EqualsNoCase("Song.MID", "song.mid"));
    EXPECT_FALSE(EqualsNoCase("song.mid", "song.mi"));
    EXPECT_LT(CompareNoCase("_", "a"), 0);
}

// The byte-at-a-time fold the word-at-a-time compare must agree with.
int ReferenceCompareNoCase(const std::string& a, const std::string& b)
{
    const std::string x = ToLowerAscii(a);
    const std::string y = ToLowerAscii(b);
    // memcmp compares bytes as unsigned, which puts bytes above 127 after the ASCII letters. It
    // covers only the length both texts have.
    const int c = std::memcmp(x.data(), y.data(), std::min(x.size(), y.size()));
    // memcmp promises only a sign, while the callers compare for equality, so the result is
    // brought to -1 or 1.
    if (c != 0) return c < 0 ? -1 : 1;
    return x.size() == y.size() ? 0 : (x.size() < y.size() ? -1 : 1);
}

TEST(MediaKinds, CaseBlindCompareAgreesWithAByteWiseFoldEverywhere)
{
    // The letters' neighbours ('@' before 'A', '[' after 'Z', '`' before 'a', '{' after 'z')
    // and bytes above 0x7F, whose low seven bits look like letters (0xC1 is 0x41 | 0x80).
    const std::string alphabet = "aAzZmM@[`{_ -.09\x80\xc1\xda\xe1\xfa\xff";
    // The fixed seed makes a failing pair come up again on the next run.
    std::mt19937 random(42);
    const auto word = [&](std::size_t size) {
        std::string w;
        for (std::size_t i = 0; i < size; ++i) w += alphabet[random() % alphabet.size()];
        return w;
    };
    for (int round = 0; round < 20000; ++round) {
        // Lengths run from 0 to 27, which covers empty texts, up to three full groups of eight
        // bytes, and tails of up to seven.
        const std::string a = word(random() % 28);
        // Mostly the same text in another case with one change, so the difference falls at
        // every position of a word, and past the last whole word.
        std::string b = random() % 4 == 0 ? word(random() % 28) : a;
        for (char& c : b) {
            // The cast matters: toupper is undefined for a negative value, which a byte above 127
            // can be as a plain char.
            if (random() % 2 != 0)
                c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
        // The emptiness check comes first because the position is taken modulo the size.
        if (!b.empty() && random() % 2 != 0)
            b[random() % b.size()] = alphabet[random() % alphabet.size()];
        // Up to two more characters make one text a prefix of the other at times, so that the
        // length has to decide.
        if (random() % 8 == 0) b += word(random() % 3);
        ASSERT_EQ(CompareNoCase(a, b), ReferenceCompareNoCase(a, b)) << a << " / " << b;
        ASSERT_EQ(CompareNoCase(b, a), ReferenceCompareNoCase(b, a)) << b << " / " << a;
    }
}

TEST(MediaKinds, CaseBlindCompareOfNamesThatDifferOnlyInCase)
{
    // The results are exact, and swapping the arguments must negate them. "ABCDEFGHIJ" equals the
    // other text through all eight of its letters and is greater by length alone. The last pair
    // differs by 0x20 just as letter cases do, but lies above 127, so a fold that ignored the top
    // bit would wrongly call the two equal.
    const struct {
        const char* a;
        const char* b;
        int expected;
    } cases[] = {
        {"moby - wave highway city (radio edit).mp3", "Moby - Wave Highway City (Radio Edit).mp3",
         0},
        {"moby - wave highway city (radio edit).mp3", "Moby - Wave Highway City (Radio Edit).MP4",
         -1},
        {"ABCDEFGH", "abcdefgi", -1},
        {"ABCDEFGHIJ", "abcdefgh", 1},
        {"[", "a", -1},  // '[' sorts before 'a' once 'A'..'Z' are folded
        {"Z", "[", 1},   // 'z' after '['
        {"\xc1\xc1\xc1\xc1\xc1\xc1\xc1\xc1", "\xe1\xe1\xe1\xe1\xe1\xe1\xe1\xe1", -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CompareNoCase(c.a, c.b), c.expected) << c.a << " / " << c.b;
        EXPECT_EQ(CompareNoCase(c.b, c.a), -c.expected) << c.b << " / " << c.a;
    }
}

}  // namespace
