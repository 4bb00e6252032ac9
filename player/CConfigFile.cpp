// CConfigFile: the "Jinglor.ini" layout and its reading rules.
#include "player/CConfigFile.h"

#include "library/CPlayListFilter.h"
#include "library/CQueueList.h"
#include "library/TextScan.h"
#include "platform/IFileSystem.h"
#include "platform/IPrompter.h"
#include "player/CJinglorSettings.h"
#include "player/IConfigOwner.h"

#include <cstddef>
#include <string_view>
#include <vector>

namespace {

// Also the length of the arrays that ReadPerKind and PerKind take by reference, so a settings
// array of another size does not compile.
constexpr int kKinds = 4;
constexpr int kMaxDelay = 30;

// The value of a line, or false for a line that has no "=".
bool SplitLine(std::string_view line, std::string_view& key, std::string_view& value)
{
    // The first "=" splits the line, so a value may itself hold one: "MP3Player=a=b" gives the
    // value "a=b". Nothing is trimmed, so "Play =1" has the key "Play " and matches no setting.
    const std::size_t eq = line.find('=');
    if (eq == std::string_view::npos) return false;
    key = line.substr(0, eq);
    value = line.substr(eq + 1);
    return true;
}

// Only the exact text "1" turns a switch on; "2", "01" and " 1" all give 0.
int Flag(std::string_view value) { return value == "1" ? 1 : 0; }

// A decimal integer as the C library's atoi reads one, held within the range of int.
int ToInt(std::string_view text) { return static_cast<int>(LeadingInteger(text, kIntRange)); }

// One value per kind, each ended by a comma; a kind without its comma keeps its value,
// which is why every written line carries a fifth value.
template <typename Convert>
void ReadPerKind(std::string_view value, int (&field)[kKinds], Convert convert)
{
    // "1,0,1" sets kinds 0 and 1 only: the last "1" has no comma after it, so kinds 2 and 3 stay
    // as they were. Text after the fourth comma is ignored.
    for (int kind = 0; kind < kKinds; ++kind) {
        const std::size_t comma = value.find(',');
        if (comma == std::string_view::npos) return;
        field[kind] = convert(value.substr(0, comma));
        value = value.substr(comma + 1);
    }
}

// Holds a delay within 0 to kMaxDelay: "-3" gives 0 and "45" gives 30. ToInt has already limited
// the number to the range of int, so a huge one also ends at 30.
int ClampDelay(std::string_view text)
{
    const int delay = ToInt(text);
    if (delay < 0) return 0;
    return delay > kMaxDelay ? kMaxDelay : delay;
}

std::string WithTrailingSeparator(std::string path)
{
    // An empty path stays empty, since adding a separator would turn "not set" into the root
    // folder. Either slash counts as an ending, so "C:\in\" is left alone.
    if (!path.empty() && path.back() != '/' && path.back() != '\\') path += '/';
    return path;
}

// Strings are written as they are; a line break inside one would start a line of its own
// (a key the next load would obey), so line breaks are left out.
std::string OneLine(const std::string& value)
{
    std::string line;
    line.reserve(value.size());
    for (char c : value) {
        // Dropping the breaks joins the pieces: a value of "a", a line break and "Play=1" is
        // written as "aPlay=1", still one line under its own key.
        if (c != '\r' && c != '\n') line += c;
    }
    return line;
}

// Gathers the whole file in memory, so that Save can hand it over in a single atomic write. Take
// moves the text out and therefore comes last.
class CIniWriter {
public:
    void Line(const std::string& text)
    {
        text_ += text;
        text_ += "\r\n";
    }
    void Text(const char* key, const std::string& value)
    {
        Line(std::string(key) + "=" + OneLine(value));
    }
    void Number(const char* key, int value)
    {
        Line(std::string(key) + "=" + std::to_string(value));
    }
    void PerKind(const char* key, const int (&values)[kKinds])
    {
        // The values 1, 0, 1, 1 for "Play" become "Play=1,0,1,1,0". The comma before the closing 0
        // is what lets ReadPerKind accept the fourth value.
        std::string line = std::string(key) + "=";
        for (int value : values) line += std::to_string(value) + ",";
        Line(line + "0");
    }
    std::string Take() { return std::move(text_); }

private:
    std::string text_;
};

}  // namespace

// The directory is joined to the file names as plain text: "/opt/j/" gives "/opt/j/Jinglor.ini",
// but "/opt/j" would give "/opt/jJinglor.ini".
CConfigFile::CConfigFile(std::string programDirectory)
    : programDirectory_(std::move(programDirectory))
{
}

std::string CConfigFile::Format(const CJinglorSettings& s, IConfigOwner& owner)
{
    // The filter, ViewTitles and ViewType are taken from the owner rather than from the settings,
    // and Read puts them back there.
    const CPlayListFilter& filter = owner.GetFilter();
    CIniWriter w;
    w.Line("; Jinglor for Windows configuration file.");
    w.Line("; Do not modify this file directly, and DO NOT LOAD IT INTO mIRC!!!");
    w.Line("");
    w.Text("PlayListFile", s.PlayListFile);
    w.Line("");
    // Section headings are for people only. They hold no "=", so Read skips them and obeys a key
    // wherever it stands.
    w.Line("[Filetype-specific options]");
    w.PerKind("Play", s.Play);
    w.PerKind("Broadcast", s.Broadcast);
    w.PerKind("AutoRequest", s.AutoRequest);
    w.PerKind("Delays", s.Delays);
    w.Line("");
    w.Line("[General options]");
    w.Number("AcceptRequests", s.AcceptRequests);
    w.Number("LocalDisplay", s.LocalDisplay);
    w.Number("RandomPick", s.RandomPick);
    w.Number("AltRandom", s.AltRandom);
    w.Number("RemoteControl", s.RemoteControl);
    w.Number("ViewTitles", owner.GetViewTitles());
    w.Number("ShowSplash", s.ShowSplash);
    w.Number("CycleQueue", s.CycleQueue);
    w.Number("ViewType", owner.GetViewType());
    w.Number("ColorBroadcast", s.ColorBroadcast);
    w.Number("FilterField1", filter.FilterField1);
    w.Number("FilterField2", filter.FilterField2);
    w.Number("FilterLogic", filter.FilterLogic);
    w.Number("FilterNoLength", filter.FilterNoLength);
    w.Text("FilterStr1", filter.FilterStr1);
    w.Text("FilterStr2", filter.FilterStr2);
    w.Line("");
    w.Line("[Player and mIRC options]");
    w.Text("DirIncoming", s.DirIncoming);
    // Kind 0 has no player line, so Read leaves Players[0] untouched.
    w.Text("MODPlayer", s.Players[1]);
    w.Text("MP3Player", s.Players[2]);
    w.Text("RAMPlayer", s.Players[3]);
    w.Text("Channels", s.Channels);
    w.Text("TargetWindow", s.TargetWindow);
    w.Text("LetterGrouping", s.LetterGrouping);
    w.Line("");
    w.Line("[Directory list]");
    // The key repeats once for each folder; Read collects the lines instead of letting the last
    // one win.
    for (const std::string& dir : s.GetDirList()) w.Text("DirListItem", dir);
    return w.Take();
}

void CConfigFile::Read(const std::string& text, CJinglorSettings& s, IConfigOwner& owner)
{
    // Emptied even when the text names no folder, so a file without DirListItem lines leaves an
    // empty list.
    s.ClearDirList();
    // Directory lines are added together (sorted insertion of thousands of lines one by one
    // would take quadratic time), but before anything that could look at the list.
    std::vector<std::string> pendingDirs;
    const auto flushDirs = [&]() {
        if (pendingDirs.empty()) return;
        s.AddDirectories(pendingDirs);
        pendingDirs.clear();
    };

    // Lines take effect in file order, and a repeated key overwrites the earlier value. The
    // callback returns true even for unknown keys, so that the walk goes on.
    ForEachLine(text, [&](std::string_view line) {
        std::string_view key;
        std::string_view value;
        if (!SplitLine(line, key, value)) return true;
        const std::string v(value);
        if (key == "PlayListFile") {
            flushDirs();
            if (v.empty()) {
                owner.RunLoadPlayListCommand();
            } else {
                // The load reports the file the list now lives in (a converted 6.x list
                // lives in a new one): that, not the line's value, is recorded.
                std::string path = v;
                // LoadPlayList may change the path. When it fails, the settings keep the
                // PlayListFile they had.
                if (owner.LoadPlayList(path)) s.PlayListFile = path;
            }
        } else if (key == "Play") {
            ReadPerKind(value, s.Play, Flag);
        } else if (key == "Broadcast") {
            ReadPerKind(value, s.Broadcast, Flag);
        } else if (key == "AutoRequest") {
            ReadPerKind(value, s.AutoRequest, Flag);
        } else if (key == "Delays") {
            ReadPerKind(value, s.Delays, ClampDelay);
        } else if (key == "AcceptRequests") {
            s.AcceptRequests = Flag(value);
        } else if (key == "LocalDisplay") {
            s.LocalDisplay = Flag(value);
        } else if (key == "RemoteControl") {
            s.RemoteControl = Flag(value);
        } else if (key == "RandomPick") {
            s.RandomPick = Flag(value);
        } else if (key == "AltRandom") {
            s.AltRandom = Flag(value);
        } else if (key == "ColorBroadcast") {
            s.ColorBroadcast = Flag(value);
        } else if (key == "ShowSplash") {
            s.ShowSplash = Flag(value);
        } else if (key == "ViewTitles") {
            owner.SetViewTitles(Flag(value));
        } else if (key == "CycleQueue") {
            s.CycleQueue = Flag(value);
            owner.SetCycleQueueButton(s.CycleQueue);
        } else if (key == "ViewType") {
            owner.SetViewType(ToInt(value));
        } else if (key == "FilterField1") {
            // Filter numbers go through ToInt, not Flag, so a value such as 3 is kept and not
            // reduced to 0 or 1.
            owner.GetFilter().FilterField1 = ToInt(value);
        } else if (key == "FilterField2") {
            owner.GetFilter().FilterField2 = ToInt(value);
        } else if (key == "FilterLogic") {
            owner.GetFilter().FilterLogic = ToInt(value);
        } else if (key == "FilterNoLength") {
            owner.GetFilter().FilterNoLength = ToInt(value);
        } else if (key == "Channels") {
            s.Channels = v;
        } else if (key == "MODPlayer") {
            s.Players[1] = v;
        } else if (key == "MP3Player") {
            s.Players[2] = v;
        } else if (key == "RAMPlayer") {
            s.Players[3] = v;
        } else if (key == "TargetWindow") {
            s.TargetWindow = v;
        } else if (key == "LetterGrouping") {
            s.LetterGrouping = v;
        } else if (key == "FilterStr1") {
            owner.GetFilter().FilterStr1 = v;
        } else if (key == "FilterStr2") {
            owner.GetFilter().FilterStr2 = v;
        } else if (key == "DirIncoming") {
            s.DirIncoming = WithTrailingSeparator(v);
        } else if (key == "DirListItem") {
            pendingDirs.push_back(v);
        }
        return true;
    });
    // Format writes the folders last, with no PlayListFile line after them to trigger a flush;
    // without this call they would be lost.
    flushDirs();
}

bool CConfigFile::ReadSplashSwitchText(const std::string& text)
{
    // Stays true when no ShowSplash line is found. Once there is one, anything but "1" hides the
    // splash, an empty value included.
    bool show = true;
    ForEachLine(text, [&](std::string_view line) {
        std::string_view key;
        std::string_view value;
        if (!SplitLine(line, key, value) || key != "ShowSplash") return true;
        show = value == "1";
        // Ends the walk at the first ShowSplash line, as the rest of the file has no bearing on
        // the answer.
        return false;
    });
    return show;
}

std::vector<std::string> CConfigFile::ReadDirectoryListText(const std::string& text)
{
    std::vector<std::string> dirs;
    ForEachLine(text, [&](std::string_view line) {
        std::string_view key;
        std::string_view value;
        // Lines with an empty value are passed over, so they never become a folder consisting of a
        // separator alone.
        if (SplitLine(line, key, value) && key == "DirListItem" && !value.empty())
            dirs.push_back(CJinglorSettings::WithSeparator(std::string(value)));
        return true;
    });
    return dirs;
}

bool CConfigFile::Load(CJinglorSettings& settings, IConfigOwner& owner) const
{
    IFileSystem* fs = settings.GetPlatform().fs;
    std::string text;
    // Returns before Read is called, so an unreadable file leaves the settings and their Directory
    // List as they were.
    if (fs == nullptr || !fs->ReadFile(GetPath(), text)) return false;
    Read(text, settings, owner);
    // Has to follow Read, which by then has stored the paths and flushed the last pending folders.
    settings.RestorePathCase();
    return true;
}

bool CConfigFile::Save(const CJinglorSettings& settings, IConfigOwner& owner,
                       const CQueueList* queue) const
{
    const SPlatform& platform = settings.GetPlatform();
    const std::string path = GetPath();
    // A missing file system counts as a failed write and gives the same message. Without a
    // prompter, the false result is the only sign.
    if (platform.fs == nullptr || !platform.fs->WriteFileAtomic(path, Format(settings, owner))) {
        if (platform.prompter != nullptr) {
            platform.prompter->Error("ERROR: Unable to open " + path + " for writing!");
        }
        return false;
    }
    // Reached only once the ini file is written. A failed snapshot makes the result false too, but
    // no message is shown here and the new ini file stays.
    return queue == nullptr || queue->SaveCue(GetQueueSnapshotPath());
}

bool CConfigFile::ReadSplashSwitch(const IFileSystem* fs) const
{
    std::string text;
    if (fs == nullptr || !fs->ReadFile(GetPath(), text)) return true;
    return ReadSplashSwitchText(text);
}

std::vector<std::string> CConfigFile::ReadDirectoryList(const IFileSystem* fs) const
{
    std::string text;
    // An unreadable file and one without folders both give an empty list, so a caller cannot tell
    // them apart.
    if (fs == nullptr || !fs->ReadFile(GetPath(), text)) return {};
    return ReadDirectoryListText(text);
}
