// Tests of CConfigFile: the written lines of "Jinglor.ini", every reading rule, the splash
// switch, the disk round trip with the queue snapshot, and damaged files.
#include "player/CConfigFile.h"

#include "fakes/CFakePrompter.h"
#include "library/CPlayListFilter.h"
#include "library/CQueueList.h"
#include "library/MediaKinds.h"
#include "platform/posix/CPosixFileSystem.h"
#include "player/CJinglorSettings.h"
#include "player/IConfigOwner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

// The main window's side of the file, recorded.
class CFakeConfigOwner final : public IConfigOwner {
public:
    // The settings pointer is optional and not owned. It is needed only by tests that ask how many
    // directories were known when the playlist was loaded, and the settings must then outlive this
    // object.
    explicit CFakeConfigOwner(const CJinglorSettings* settings = nullptr) : settings_(settings) {}

    bool LoadPlayList(std::string& path) override
    {
        // The path is recorded as it was passed in, before the next line may replace it, so a test
        // can compare what was asked for with what was reported back.
        loadedPaths.push_back(path);
        if (!reportedPath.empty()) path = reportedPath;
        // Taken during the call, because directory lines further down the file may still add to
        // the list afterwards.
        dirCountAtLoad =
            settings_ != nullptr ? static_cast<int>(settings_->GetDirList().size()) : -1;
        return loadSucceeds;
    }
    void RunLoadPlayListCommand() override { ++loadCommands; }
    int GetViewTitles() const override { return viewTitles; }
    void SetViewTitles(int value) override { viewTitles = value; }
    int GetViewType() const override { return viewType; }
    void SetViewType(int value) override { viewType = value; }
    // Keeps each call instead of the last value, so a test can tell a button set to 0 from a
    // button that was not touched.
    void SetCycleQueueButton(int checked) override { cycleButton.push_back(checked); }
    CPlayListFilter& GetFilter() override { return filter; }

    std::vector<std::string> loadedPaths;
    std::string reportedPath;  // the path a load reports back, when it is not the one given
    // -1 means that no load has happened or that no settings were given. A count of 0 means a load
    // with an empty list.
    int dirCountAtLoad = -1;
    bool loadSucceeds = true;
    int loadCommands = 0;
    int viewTitles = 0;
    // The ViewType=1 in the default layout comes from this value, since the view type belongs to
    // the owner and not to the settings.
    int viewType = 1;
    std::vector<int> cycleButton;
    CPlayListFilter filter;

private:
    const CJinglorSettings* settings_;
};

// Ends each line with CR LF, the last one included, so an expected text built here also fixes how
// the file ends.
std::string Lines(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}

// The wide parameter takes both int flags and container sizes, so the probes below can mix them.
std::string Num(long long value) { return std::to_string(value); }

// Covers the four kinds the settings hold. The fifth number on the lines of the file has no place
// in the arrays and is written as 0.
std::string Join(const int (&values)[4])
{
    return std::to_string(values[0]) + "," + std::to_string(values[1]) + "," +
           std::to_string(values[2]) + "," + std::to_string(values[3]);
}

TEST(ConfigFileTest, DefaultsGiveTheWholeLayout)
{
    const CJinglorSettings settings;
    CFakeConfigOwner owner;
    const std::string expected = Lines({
        "; Jinglor for Windows configuration file.",
        "; Do not modify this file directly, and DO NOT LOAD IT INTO mIRC!!!",
        "",
        "PlayListFile=",
        "",
        "[Filetype-specific options]",
        "Play=0,0,0,0,0",
        "Broadcast=0,0,0,0,0",
        "AutoRequest=0,0,0,0,0",
        "Delays=6,3,3,3,0",
        "",
        "[General options]",
        "AcceptRequests=0",
        "LocalDisplay=0",
        "RandomPick=1",
        "AltRandom=0",
        "RemoteControl=0",
        "ViewTitles=0",
        "ShowSplash=1",
        "CycleQueue=0",
        "ViewType=1",
        "ColorBroadcast=1",
        "FilterField1=0",
        "FilterField2=0",
        "FilterLogic=0",
        "FilterNoLength=0",
        "FilterStr1=",
        "FilterStr2=",
        "",
        "[Player and mIRC options]",
        "DirIncoming=",
        "MODPlayer=",
        "MP3Player=",
        "RAMPlayer=",
        "Channels=",
        "TargetWindow=",
        "LetterGrouping=## AA BB CC DD EE FF GG HH II JJ KK LL MM NN OO PP QQ RR SS TT UU VV WW XX "
        "YY ZZ",
        "",
        "[Directory list]",
    });
    // Comparing the whole text fixes the order of the keys, the blank lines and the line ends as
    // well. The directory section keeps its heading even when the list is empty.
    EXPECT_EQ(CConfigFile::Format(settings, owner), expected);
}

TEST(ConfigFileTest, EveryValueHasItsPlace)
{
    CJinglorSettings s;
    s.PlayListFile = "/home/u/Music.jgm";
    // The three flag patterns differ from each other, so values written under the wrong key would
    // show. The delays include both ends of the accepted range, 0 and 30.
    const int play[4] = {1, 0, 1, 0};
    const int broadcast[4] = {0, 1, 0, 1};
    const int request[4] = {1, 1, 0, 0};
    const int delays[4] = {30, 0, 12, 5};
    for (int k = 0; k < 4; ++k) {
        s.Play[k] = play[k];
        s.Broadcast[k] = broadcast[k];
        s.AutoRequest[k] = request[k];
        s.Delays[k] = delays[k];
    }
    s.AcceptRequests = 1;
    s.LocalDisplay = 1;
    s.RandomPick = 0;
    s.AltRandom = 1;
    s.RemoteControl = 1;
    s.ShowSplash = 0;
    s.CycleQueue = 1;
    s.ColorBroadcast = 0;
    s.ShowFiltered = 1;  // never stored
    s.DirIncoming = "/home/u/in/";
    // The index is the file kind: 1 is written as MODPlayer, 2 as MP3Player and 3 as RAMPlayer.
    // Index 0 has no line in the file.
    s.Players[1] = "/usr/bin/xmp";
    s.Players[2] = "/usr/bin/mpg123";
    s.Players[3] = "/usr/bin/mpv";
    s.Channels = "#a,#b";
    s.TargetWindow = "Status";
    s.LetterGrouping = "#M NZ";
    // Added in reverse order and without a closing slash. The file below lists /music/A/ first and
    // gives /music/b its slash.
    s.AddDirectory("/music/b");
    s.AddDirectory("/music/A/");
    CFakeConfigOwner owner;
    owner.viewTitles = 1;
    owner.viewType = 3;
    owner.filter.FilterField1 = 2;
    owner.filter.FilterField2 = 3;
    owner.filter.FilterLogic = 1;
    owner.filter.FilterNoLength = 1;
    // The value contains the separator itself. Reading has to split at the first "=" only, or the
    // round trip below would lose part of it.
    owner.filter.FilterStr1 = "a=b";
    owner.filter.FilterStr2 = " x ";

    const std::string expected = Lines({
        "; Jinglor for Windows configuration file.",
        "; Do not modify this file directly, and DO NOT LOAD IT INTO mIRC!!!",
        "",
        "PlayListFile=/home/u/Music.jgm",
        "",
        "[Filetype-specific options]",
        "Play=1,0,1,0,0",
        "Broadcast=0,1,0,1,0",
        "AutoRequest=1,1,0,0,0",
        "Delays=30,0,12,5,0",
        "",
        "[General options]",
        "AcceptRequests=1",
        "LocalDisplay=1",
        "RandomPick=0",
        "AltRandom=1",
        "RemoteControl=1",
        "ViewTitles=1",
        "ShowSplash=0",
        "CycleQueue=1",
        "ViewType=3",
        "ColorBroadcast=0",
        "FilterField1=2",
        "FilterField2=3",
        "FilterLogic=1",
        "FilterNoLength=1",
        "FilterStr1=a=b",
        "FilterStr2= x ",
        "",
        "[Player and mIRC options]",
        "DirIncoming=/home/u/in/",
        "MODPlayer=/usr/bin/xmp",
        "MP3Player=/usr/bin/mpg123",
        "RAMPlayer=/usr/bin/mpv",
        "Channels=#a,#b",
        "TargetWindow=Status",
        "LetterGrouping=#M NZ",
        "",
        "[Directory list]",
        "DirListItem=/music/A/",
        "DirListItem=/music/b/",
    });
    const std::string text = CConfigFile::Format(s, owner);
    EXPECT_EQ(text, expected);

    // Reading the file back gives the same file.
    CJinglorSettings back;
    CFakeConfigOwner backOwner(&back);
    CConfigFile::Read(text, back, backOwner);
    // Formatting the settings that were read compares all stored values at once, those held by the
    // owner included.
    EXPECT_EQ(CConfigFile::Format(back, backOwner), expected);
    EXPECT_EQ(backOwner.loadedPaths, std::vector<std::string>{"/home/u/Music.jgm"});
    // The source had this set to 1. It is absent from the file, so the settings read back keep
    // their default.
    EXPECT_EQ(back.ShowFiltered, 0);
}

TEST(ConfigFileTest, LineBreaksInsideAValueCannotStartALine)
{
    CJinglorSettings s;
    // Written as it stands, this value would put a second PlayListFile line into the file, and the
    // next load would act on it.
    s.Channels = "#a\r\nPlayListFile=/elsewhere.jgm";
    CFakeConfigOwner owner;
    owner.filter.FilterStr1 = "x\ny";
    const std::string text = CConfigFile::Format(s, owner);
    // The CR LF on both sides of the searched text proves that the whole value sits on one line.
    // Only the two break characters are dropped; the rest is joined together.
    EXPECT_NE(text.find("\r\nChannels=#aPlayListFile=/elsewhere.jgm\r\n"), std::string::npos);
    EXPECT_NE(text.find("\r\nFilterStr1=xy\r\n"), std::string::npos);
}

// What one line does, described as text so the table shows before and after.
struct ReadCase {
    // Passed to Read exactly as given. Most cases have no line end, so they also show that an
    // unfinished last line counts.
    std::string text;
    // Receives the settings and the owner, because some keys end up in the one, some in the other,
    // and CycleQueue in both.
    std::function<std::string(const CJinglorSettings&, const CFakeConfigOwner&)> probe;
    std::string expected;
};

TEST(ConfigFileTest, EachLineIsReadByTheRulesOfItsKey)
{
    using S = const CJinglorSettings&;
    using O = const CFakeConfigOwner&;
    const auto play = [](S s, O) { return Join(s.Play); };
    const auto delays = [](S s, O) { return Join(s.Delays); };
    // With flags 0,1,0,1 at the start, "Play=1,0,1" sets the first two to 1 and 0. The third value
    // has no comma after it, so the third and fourth flags keep 0 and 1. Delays use the leading
    // number of a field and are held within 0 to 30: 45 gives 30, -2 gives 0, "12x" gives 12 and
    // "abc" gives 0.
    const ReadCase cases[] = {
        // Per-kind values count only when a comma follows them. Every case starts from
        // 0,1,0,1 in the flags and 7,7,7,7 in the delays.
        {"Play=1,0,1", play, "1,0,0,1"},
        {"Play=1,1,1,1,0", play, "1,1,1,1"},
        {"Play=1,1,1,0", play, "1,1,1,1"},
        {"Play=", play, "0,1,0,1"},
        {"Play=,,,,", play, "0,0,0,0"},
        {"Play= 1,true,01,1,", play, "0,0,0,1"},
        {"Broadcast=1,0,1,0,0", [](S s, O) { return Join(s.Broadcast); }, "1,0,1,0"},
        {"AutoRequest=1,1,", [](S s, O) { return Join(s.AutoRequest); }, "1,1,0,1"},
        {"Delays=45,-2,3,3,0", delays, "30,0,3,3"},
        {"Delays=abc,12x, 9,99999999999999999999,0", delays, "0,12,9,30"},
        {"Delays=-99999999999999999999,+4,", delays, "0,4,7,7"},
        // Flags are 1 only for exactly "1".
        {"ShowSplash=yes", [](S s, O) { return Num(s.ShowSplash); }, "0"},
        {"ShowSplash=1", [](S s, O) { return Num(s.ShowSplash); }, "1"},
        {"RandomPick= 1", [](S s, O) { return Num(s.RandomPick); }, "0"},
        {"RandomPick=1 ", [](S s, O) { return Num(s.RandomPick); }, "0"},
        {"ColorBroadcast=0", [](S s, O) { return Num(s.ColorBroadcast); }, "0"},
        {"AcceptRequests=1", [](S s, O) { return Num(s.AcceptRequests); }, "1"},
        {"LocalDisplay=1", [](S s, O) { return Num(s.LocalDisplay); }, "1"},
        {"RemoteControl=1", [](S s, O) { return Num(s.RemoteControl); }, "1"},
        {"AltRandom=1", [](S s, O) { return Num(s.AltRandom); }, "1"},
        {"AltRandom=2", [](S s, O) { return Num(s.AltRandom); }, "0"},
        {"ViewTitles=1", [](S, O o) { return Num(o.viewTitles); }, "1"},
        {"ViewTitles=2", [](S, O o) { return Num(o.viewTitles); }, "0"},
        {"CycleQueue=1",
         [](S s, O o) {
             // Joins the stored flag, the number of button calls and the value of the first call.
             // "111" therefore means that the flag is set and the button was told exactly once,
             // with 1.
             return Num(s.CycleQueue) + Num(o.cycleButton.size()) + Num(o.cycleButton.at(0));
         },
         "111"},
        {"CycleQueue=on", [](S s, O o) { return Num(s.CycleQueue) + Num(o.cycleButton.at(0)); },
         "00"},
        // Numbers are taken without a range check.
        {"ViewType=3", [](S, O o) { return Num(o.viewType); }, "3"},
        {"ViewType=-7", [](S, O o) { return Num(o.viewType); }, "-7"},
        {"ViewType=x", [](S, O o) { return Num(o.viewType); }, "0"},
        {"FilterField1=2", [](S, O o) { return Num(o.filter.FilterField1); }, "2"},
        {"FilterField2=9", [](S, O o) { return Num(o.filter.FilterField2); }, "9"},
        {"FilterLogic=3", [](S, O o) { return Num(o.filter.FilterLogic); }, "3"},
        {"FilterNoLength=1", [](S, O o) { return Num(o.filter.FilterNoLength); }, "1"},
        // Texts are taken as they stand, "=" and blanks included.
        {"FilterStr1=a=b", [](S, O o) { return o.filter.FilterStr1; }, "a=b"},
        {"FilterStr2= two words ", [](S, O o) { return o.filter.FilterStr2; }, " two words "},
        {"Channels=#a,#b", [](S s, O) { return s.Channels; }, "#a,#b"},
        {"TargetWindow=Status", [](S s, O) { return s.TargetWindow; }, "Status"},
        {"LetterGrouping=AM NZ", [](S s, O) { return s.LetterGrouping; }, "AM NZ"},
        {"MODPlayer=/usr/bin/xmp", [](S s, O) { return s.Players[1]; }, "/usr/bin/xmp"},
        {"MP3Player=/usr/bin/mpg123 -q", [](S s, O) { return s.Players[2]; }, "/usr/bin/mpg123 -q"},
        {"RAMPlayer=C:\\Real\\play.exe", [](S s, O) { return s.Players[3]; }, "C:\\Real\\play.exe"},
        {"DirIncoming=/home/u/in", [](S s, O) { return s.DirIncoming; }, "/home/u/in/"},
        {"DirIncoming=C:\\In\\", [](S s, O) { return s.DirIncoming; }, "C:\\In\\"},
        {"DirIncoming=", [](S s, O) { return s.DirIncoming; }, ""},
        // Keys are exact; lines without "=" are no lines at all.
        {"showsplash=0", [](S s, O) { return Num(s.ShowSplash); }, "1"},
        {"ShowSplash =0", [](S s, O) { return Num(s.ShowSplash); }, "1"},
        {" ShowSplash=0", [](S s, O) { return Num(s.ShowSplash); }, "1"},
        {"ShowSplash", [](S s, O) { return Num(s.ShowSplash); }, "1"},
        {"[General options]", [](S s, O) { return Num(s.ShowSplash); }, "1"},
        {"ShowFiltered=1", [](S s, O) { return Num(s.ShowFiltered); }, "0"},
        {"Players=1,1,1,1,", [](S s, O) { return s.Players[1]; }, ""},
        // Directory lines go through add directory.
        {"DirListItem=C:\\Music\r\nDirListItem=c:\\music\\",
         [](S s, O) { return std::to_string(s.GetDirList().size()) + " " + s.GetDirList().at(0); },
         "1 C:\\Music/"},
        {"DirListItem=/b\nDirListItem=/a/\nDirListItem=\nDirListItem=/B/",
         [](S s, O) {
             // Two folders and the count in one text: "/a/", "/b/" and "2". The empty line adds
             // nothing, and "/B/" counts as a repeat of "/b/" because case is ignored when folders
             // are compared.
             return s.GetDirList().at(0) + s.GetDirList().at(1) + Num(s.GetDirList().size());
         },
         "/a//b/2"},
        // Line ends: CR LF or LF; a CR inside a line is part of it.
        {"Channels=#x\r", [](S s, O) { return s.Channels; }, "#x"},
        {"Channels=#x\r\r\n", [](S s, O) { return s.Channels; }, "#x\r"},
    };
    // Each case gets new settings and a new owner, so no line can lean on what an earlier one set.
    for (const ReadCase& c : cases) {
        CJinglorSettings s;
        for (int k = 0; k < 4; ++k) {
            // Gives 0,1,0,1, so that a flag left alone can be told from one set to 0 and from one
            // set to 1, depending on its position.
            s.Play[k] = s.Broadcast[k] = s.AutoRequest[k] = k % 2;
            s.Delays[k] = 7;
        }
        CFakeConfigOwner owner(&s);
        CConfigFile::Read(c.text, s, owner);
        EXPECT_EQ(c.probe(s, owner), c.expected) << c.text;
    }
}

TEST(ConfigFileTest, UnsetValuesKeepTheirValuesButTheDirectoryListIsEmptied)
{
    CJinglorSettings s;
    s.Channels = "#kept";
    s.RandomPick = 0;
    // This folder must disappear although the text has no directory line: reading replaces the
    // list, while other values without a line stay as they are.
    s.AddDirectory("/old");
    CFakeConfigOwner owner(&s);
    owner.viewType = 2;
    CConfigFile::Read("; nothing here\r\nLocalDisplay=1\r\n", s, owner);
    EXPECT_EQ(s.Channels, "#kept");
    EXPECT_EQ(s.RandomPick, 0);
    EXPECT_EQ(s.LocalDisplay, 1);
    EXPECT_EQ(owner.viewType, 2);
    // Without a CycleQueue line the button gets no call at all, not even one with the current
    // value.
    EXPECT_TRUE(owner.cycleButton.empty());
    EXPECT_TRUE(s.GetDirList().empty());
}

TEST(ConfigFileTest, PlayListFileLoadsThePlaylistOrRunsTheLoadCommand)
{
    {
        CJinglorSettings s;
        s.PlayListFile = "/before.jgm";
        CFakeConfigOwner owner(&s);
        // An empty value runs the load command instead of loading a path, and the recorded
        // playlist name stays as it was.
        CConfigFile::Read("PlayListFile=\r\n", s, owner);
        EXPECT_EQ(owner.loadCommands, 1);
        EXPECT_TRUE(owner.loadedPaths.empty());
        EXPECT_EQ(s.PlayListFile, "/before.jgm");
    }
    {
        CJinglorSettings s;
        CFakeConfigOwner owner(&s);
        CConfigFile::Read("PlayListFile=/home/u/a=b.jgm\r\n", s, owner);
        EXPECT_EQ(owner.loadCommands, 0);
        EXPECT_EQ(owner.loadedPaths, std::vector<std::string>{"/home/u/a=b.jgm"});
        EXPECT_EQ(s.PlayListFile, "/home/u/a=b.jgm");
    }
    {
        // A converted 6.x list lives in a new file: the path the load reports is recorded,
        // never the old one, which the next save would write over.
        CJinglorSettings s;
        CFakeConfigOwner owner(&s);
        owner.reportedPath = "/home/u/!_old.jgl";
        CConfigFile::Read("PlayListFile=/home/u/old.jgl\r\n", s, owner);
        EXPECT_EQ(owner.loadedPaths, std::vector<std::string>{"/home/u/old.jgl"});
        EXPECT_EQ(s.PlayListFile, "/home/u/!_old.jgl");
    }
    {
        CJinglorSettings s;
        s.PlayListFile = "/before.jgm";
        CFakeConfigOwner owner(&s);
        // After a failed load the earlier name is kept, so the settings do not end up pointing at
        // a playlist that could not be read.
        owner.loadSucceeds = false;
        CConfigFile::Read("PlayListFile=/broken.jgm\r\n", s, owner);
        EXPECT_EQ(owner.loadedPaths, std::vector<std::string>{"/broken.jgm"});
        EXPECT_EQ(s.PlayListFile, "/before.jgm");
    }
    {
        // Directory lines read before the playlist line are in the list when it loads.
        CJinglorSettings s;
        CFakeConfigOwner owner(&s);
        CConfigFile::Read(
            "DirListItem=/a\r\nDirListItem=/b\r\nPlayListFile=/p.jgm\r\nDirListItem=/c\r\n", s,
            owner);
        // Lines take effect in file order and the playlist is loaded in the middle of reading: /a
        // and /b are known by then, /c is added afterwards.
        EXPECT_EQ(owner.dirCountAtLoad, 2);
        EXPECT_EQ(s.GetDirList().size(), 3u);
    }
}

TEST(ConfigFileTest, SplashSwitchIsTheFirstShowSplashLine)
{
    // The answer is true when no line has the exact key. Otherwise the first such line decides,
    // and only exactly "1" gives true, so 1 followed by 0 stays true and " 1" is false.
    const std::pair<std::string, bool> cases[] = {
        {"", true},
        {"ShowSplash=0", false},
        {"ShowSplash=1", true},
        {"ShowSplash=yes", false},
        {"ShowSplash= 1\r\n", false},
        {"; c\r\n[General options]\r\nShowSplash=0\r\n", false},
        {"ShowSplash=1\r\nShowSplash=0\r\n", true},
        {"showsplash=0\r\nShowSplashX=0\r\n", true},
        {"ShowSplash=0\r", false},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(CConfigFile::ReadSplashSwitchText(text), expected) << text;
    }
}

TEST(ConfigFileTest, EarlyLookAtTheDirectoryListGivesItsFoldersInFileOrder)
{
    // File order is kept here: /b/music/ comes before /a/, unlike in the sorted list of the
    // settings. A folder gets a closing "/" unless it already ends in "/" or "\", empty values are
    // skipped and the key must match in case.
    const std::pair<std::string, std::vector<std::string>> cases[] = {
        {"", {}},
        {"ShowSplash=0\r\n", {}},
        {"[Directory list]\r\nDirListItem=/b/music/\r\nDirListItem=/a\r\n", {"/b/music/", "/a/"}},
        {"DirListItem=\r\nDirListItem=/x\\\r\ndirlistitem=/y/\nDirListItem=/z", {"/x\\", "/z/"}},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(CConfigFile::ReadDirectoryListText(text), expected) << text;
    }
}

TEST(ConfigFileTest, GarbageNeverCrashesAndLeavesSaneValues)
{
    std::mt19937 random(98);
    std::string garbage;
    // Random bytes alone would hardly ever spell a key. These pieces bring keys, separators and
    // oversized numbers together often enough to reach the code that reads the values.
    const std::string pieces[] = {"=",
                                  ",",
                                  "\r",
                                  "\n",
                                  "\r\n",
                                  "Play",
                                  "Delays",
                                  "DirListItem",
                                  "PlayListFile",
                                  "CycleQueue",
                                  "1",
                                  "-",
                                  "9999999999999999999999",
                                  "\\",
                                  "ViewType",
                                  "FilterStr1",
                                  std::string(1, '\0'),
                                  "\xff\xfe"};
    for (int i = 0; i < 200000; ++i) {
        // About one draw in three adds a whole piece, the others a single random byte.
        if (random() % 3 == 0) {
            garbage += pieces[random() % std::size(pieces)];
        } else {
            garbage += static_cast<char>(random() % 256);
        }
    }
    // 100000 empty fields for four delays: the surplus must not be stored past the end of the
    // array.
    garbage += "\r\nDelays=" + std::string(100000, ',') + "\r\n";
    // This comes last and so decides the final value of Channels. All 1048576 characters have to
    // arrive.
    garbage += "Channels=" + std::string(1 << 20, 'c') + "\r\n";

    CJinglorSettings s;
    CFakeConfigOwner owner(&s);
    // Playlist loads fail here, so whatever path the garbage names, the recorded playlist name
    // does not change.
    owner.loadSucceeds = false;
    CConfigFile::Read(garbage, s, owner);
    for (int k = 0; k < 4; ++k) {
        // The range has to hold whatever the text contained, because values outside it are brought
        // to the nearest end when read.
        EXPECT_GE(s.Delays[k], 0);
        EXPECT_LE(s.Delays[k], 30);
        EXPECT_TRUE(s.Play[k] == 0 || s.Play[k] == 1);
    }
    EXPECT_EQ(s.Channels.size(), 1u << 20);
    for (const std::string& dir : s.GetDirList()) {
        ASSERT_FALSE(dir.empty());
        EXPECT_TRUE(dir.back() == '/' || dir.back() == '\\');
    }
    // What it wrote can be read again to the same file.
    const std::string text = CConfigFile::Format(s, owner);
    CJinglorSettings again;
    CFakeConfigOwner againOwner(&again);
    againOwner.loadSucceeds = false;
    CConfigFile::Read(text, again, againOwner);
    EXPECT_EQ(CConfigFile::Format(again, againOwner), text);
}

TEST(ConfigFileTest, ManyDirectoryLinesLoadSortedAndUnique)
{
    std::string text;
    // 7919 and 50000 have no common factor, so the first 50000 steps give each number exactly once
    // in scattered order and the last 10000 repeat earlier ones. That is why 50000 folders remain.
    for (int i = 0; i < 60000; ++i)
        text += "DirListItem=/music/" + std::to_string((i * 7919) % 50000) + "\r\n";
    CJinglorSettings s;
    CFakeConfigOwner owner(&s);
    CConfigFile::Read(text, s, owner);
    ASSERT_EQ(s.GetDirList().size(), 50000u);
    // The paths differ only in their digits, so plain byte order is the right check even though
    // folders are compared without regard to case.
    EXPECT_TRUE(std::is_sorted(s.GetDirList().begin(), s.GetDirList().end()));
}

// Gives each test its own temporary folder on the real disk, together with a prompter that records
// messages instead of showing them.
class ConfigDiskTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A writable array, not a string constant, because mkdtemp replaces the X characters in
        // place with the name it chose.
        char pattern[] = "/tmp/jinglor-ini-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        // The closing slash is part of the root, since file names are simply appended to it.
        root_ = std::string(pattern) + "/";
    }
    void TearDown() override { EXPECT_EQ(std::system(("rm -rf '" + root_ + "'").c_str()), 0); }
    // A file that cannot be opened gives an empty text, so tests that care about the difference
    // use Exists.
    std::string Read(const std::string& name) const
    {
        std::ifstream in(root_ + name, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // True for a folder as well as for a file, which matters in the tests that create a folder
    // under a file's name.
    bool Exists(const std::string& name) const
    {
        struct stat st {};
        return ::stat((root_ + name).c_str(), &st) == 0;
    }

    std::string root_;
    CPosixFileSystem fs_{GetFileType};
    CFakePrompter prompter_;
};

TEST_F(ConfigDiskTest, SaveWritesTheIniThenTheQueueSnapshotAndLoadReadsIt)
{
    const CConfigFile config(root_);
    EXPECT_EQ(config.GetPath(), root_ + "Jinglor.ini");
    EXPECT_EQ(config.GetQueueSnapshotPath(), root_ + "jg_temp.cue");

    CJinglorSettings s({&fs_, &prompter_});
    s.Channels = "#jukebox";
    s.AddDirectory("/music");
    CFakeConfigOwner owner(&s);
    CQueueList queue({&fs_, &prompter_});
    // Added out of alphabetical order to show that the snapshot keeps the order of the queue.
    queue.Add("b.mid");
    queue.Add("a.mod");
    ASSERT_TRUE(config.Save(s, owner, &queue));
    // The file has to match Format byte for byte, so the tests of the text above hold for the file
    // on disk too.
    EXPECT_EQ(Read("Jinglor.ini"), CConfigFile::Format(s, owner));
    EXPECT_EQ(Read("jg_temp.cue"), "b.mid\r\na.mod\r\n");
    EXPECT_TRUE(prompter_.prompts.empty());

    CJinglorSettings loaded({&fs_, &prompter_});
    CFakeConfigOwner loadedOwner(&loaded);
    ASSERT_TRUE(config.Load(loaded, loadedOwner));
    EXPECT_EQ(loaded.Channels, "#jukebox");
    EXPECT_EQ(loaded.GetDirList(), std::vector<std::string>{"/music/"});
    // The saved settings had no playlist name, so the file contains an empty PlayListFile line,
    // and loading it runs the command.
    EXPECT_EQ(loadedOwner.loadCommands, 1);  // no playlist named yet

    loaded.ShowSplash = 0;
    // The splash switch is read from the file and not from the settings in memory, so the change
    // has to be saved before it can be seen.
    ASSERT_TRUE(config.Save(loaded, loadedOwner, &queue));
    EXPECT_FALSE(config.ReadSplashSwitch(&fs_));
    // The early look finds the list the load will read.
    EXPECT_EQ(config.ReadDirectoryList(&fs_), loaded.GetDirList());
    EXPECT_TRUE(CConfigFile(root_ + "nothing/").ReadDirectoryList(&fs_).empty());
    // Without a file system the early look gives an empty list, the same as when the ini is
    // missing.
    EXPECT_TRUE(config.ReadDirectoryList(nullptr).empty());
}

// An ini file of a version that lower-cased folder and program paths: each path that does
// not exist as written, where exactly one path matches it without regard to case, is read
// as that path; one that exists, one with two matches and one with none stay as written.
TEST_F(ConfigDiskTest, LowerCasedPathsOfAnOlderVersionAreReadAsTheDiskSpellsThem)
{
    // Below a folder whose name is lower case already, so that the temporary folder's own
    // mixed case plays no part.
    const std::string base = root_ + "base/";
    // Needs a disk that tells case apart: Two/a and TWO/a must be separate folders, so that the
    // written two/a has two matches and no clear answer.
    for (const char* d : {"Music/Rock", "Music/rock band", "Two/a", "TWO/a", "Incoming", "bin"})
        ASSERT_EQ(std::system(("mkdir -p '" + base + d + "'").c_str()), 0);
    ASSERT_EQ(std::system(("touch '" + base + "bin/MyPlayer'").c_str()), 0);
    struct SCase {
        std::string written;
        std::string read;
    };
    // The first two rows have one match each and take the spelling on the disk, in each part of
    // the path. The third has two matches and the fourth none, so both stay as written.
    const SCase dirs[] = {
        {base + "music/rock/", base + "Music/Rock/"},
        {base + "music/rock band/", base + "Music/rock band/"},
        {base + "two/a/", base + "two/a/"},
        {base + "music/gone/", base + "music/gone/"},
    };
    // The program paths cover two outcomes: bin/myplayer has one match, MyPlayer, and bin/other
    // has none. The incoming folder is written without a closing slash, which reading adds.
    std::string ini = "[Jinglor]\r\nDirIncoming=" + base + "incoming\r\nMP3Player=" + base +
                      "bin/myplayer\r\nMODPlayer=" + base + "bin/other\r\n[Directory list]\r\n";
    for (const SCase& c : dirs) ini += "DirListItem=" + c.written + "\r\n";
    std::ofstream(root_ + "Jinglor.ini", std::ios::binary) << ini;

    const CConfigFile config(root_);
    CJinglorSettings s({&fs_, &prompter_});
    CFakeConfigOwner owner(&s);
    ASSERT_TRUE(config.Load(s, owner));
    std::vector<std::string> read;
    for (const SCase& c : dirs) read.push_back(c.read);
    std::vector<std::string> got = s.GetDirList();
    // Both lists are sorted the same way, because this test is about the spelling of the paths and
    // not about their order.
    std::sort(read.begin(), read.end());
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, read);
    EXPECT_EQ(s.DirIncoming, base + "Incoming/");
    EXPECT_EQ(s.Players[2], base + "bin/MyPlayer");
    EXPECT_EQ(s.Players[1], base + "bin/other");
    // Paths that could not be matched are kept without a message to the user.
    EXPECT_TRUE(prompter_.prompts.empty());
}

TEST_F(ConfigDiskTest, MissingIniLoadsNothingAndSaysNothing)
{
    const CConfigFile config(root_ + "nowhere/");
    CJinglorSettings s({&fs_, &prompter_});
    s.Channels = "#kept";
    // With no ini to read, the directory list must survive. This differs from reading a text
    // without directory lines, which empties it.
    s.AddDirectory("/kept");
    CFakeConfigOwner owner(&s);
    EXPECT_FALSE(config.Load(s, owner));
    EXPECT_EQ(s.Channels, "#kept");
    EXPECT_EQ(s.GetDirList().size(), 1u);
    // A missing file is not the same as an empty PlayListFile line: the load command must not run.
    EXPECT_EQ(owner.loadCommands, 0);
    EXPECT_TRUE(prompter_.prompts.empty());
    // The splash is shown by default, both when the ini is missing and when there is no file
    // system to ask.
    EXPECT_TRUE(config.ReadSplashSwitch(&fs_));
    EXPECT_TRUE(config.ReadSplashSwitch(nullptr));
}

TEST_F(ConfigDiskTest, IniThatCannotBeWrittenIsReportedAndTheSnapshotIsLeftAlone)
{
    // A folder where the file should be: the ini cannot be replaced, the snapshot could be.
    ASSERT_EQ(::mkdir((root_ + "Jinglor.ini").c_str(), 0777), 0);
    const CConfigFile config(root_);
    CJinglorSettings s({&fs_, &prompter_});
    CFakeConfigOwner owner(&s);
    CQueueList queue({&fs_, &prompter_});
    queue.Add("a.mid");
    // Save writes the ini first and stops when that fails. The snapshot could have been written,
    // so its absence below shows that it was not tried.
    EXPECT_FALSE(config.Save(s, owner, &queue));
    // Exactly one message: the failure is reported once, with the full path in its text.
    ASSERT_EQ(prompter_.prompts.size(), 1u);
    EXPECT_EQ(prompter_.LastText(), "ERROR: Unable to open " + root_ + "Jinglor.ini for writing!");
    EXPECT_EQ(prompter_.prompts[0].icon, EPromptIcon::Error);
    EXPECT_FALSE(Exists("jg_temp.cue"));
}

TEST_F(ConfigDiskTest, SnapshotThatCannotBeWrittenIsReportedByTheQueue)
{
    // A folder takes the place of the snapshot this time, so the ini can be written and only the
    // second step fails.
    ASSERT_EQ(::mkdir((root_ + "jg_temp.cue").c_str(), 0777), 0);
    const CConfigFile config(root_);
    CJinglorSettings s({&fs_, &prompter_});
    CFakeConfigOwner owner(&s);
    CQueueList queue({&fs_, &prompter_});
    EXPECT_FALSE(config.Save(s, owner, &queue));
    // The ini was already written when the snapshot failed, and it stays. A false result from Save
    // therefore does not mean that nothing was stored.
    EXPECT_TRUE(Exists("Jinglor.ini"));
    EXPECT_EQ(prompter_.Texts(), std::vector<std::string>{"ERROR: Unable to open " + root_ +
                                                          "jg_temp.cue for writing!"});
}

}  // namespace
