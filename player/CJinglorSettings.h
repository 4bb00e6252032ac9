// CJinglorSettings: every user option, the Directory List and the Incoming Directory.
//
// Fields are public and named after their keys in "Jinglor.ini", so the ini reader, the
// Options sheet and the wizards address them by the same names. Copying copies everything,
// the platform pointers and the Directory List included.
#pragma once

#include "library/SLibrarySettings.h"
#include "platform/SPlatform.h"

#include <string>
#include <vector>

class IListBoxSink;

class CJinglorSettings {
public:
    explicit CJinglorSettings(SPlatform platform = {});

    const SPlatform& GetPlatform() const { return platform_; }
    void SetPlatform(SPlatform platform) { platform_ = platform; }

    // The first Directory List entry followed by `filename` that exists on disk, else "".
    std::string FindFile(const std::string& filename) const;
    // What the library reads of these settings, handed to each of its operations; it
    // refers to this object's Directory List and letter groups.
    operator SLibrarySettings() const;

    const std::vector<std::string>& GetDirList() const { return dirList_; }
    // Appends "/" unless the path already ends in "/" or "\"; false (and no change) when an
    // entry equal without regard to case (/ and \ alike) is present, else sorted in.
    bool AddDirectory(std::string path);
    // AddDirectory for each path in turn, in one pass (the ini reader's many lines).
    void AddDirectories(const std::vector<std::string>& paths);
    // Removes the entry equal to `path` without regard to case; nothing is appended first.
    bool RemoveDirectory(const std::string& path);
    void ClearDirList() { dirList_.clear(); }
    void FillListBox(IListBoxSink& sink) const;

    // `path` with "/" appended unless it already ends in "/" or "\".
    static std::string WithSeparator(std::string path);
    // The Directory List, the Incoming Directory and the player paths as the disk spells
    // them, for an ini file of a version that stored them lower-cased: a path that does not
    // exist as written, where exactly one path matches it without regard to case, becomes
    // that path. Anything else is left as it was.
    void RestorePathCase();

    // Letter groups of the "& Letter" tree views: two-character tokens, first and last.
    std::string LetterGrouping =
        "## AA BB CC DD EE FF GG HH II JJ KK LL MM NN OO PP QQ RR SS TT UU VV WW XX YY ZZ";
    std::string PlayListFile;

    // Per media kind (0 MIDI, 1 MOD, 2 MP3, 3 RealAudio). Delays[0] is the pause between
    // songs; Delays[1..3] the seconds each player program is given to load.
    int Delays[4] = {6, 3, 3, 3};
    int Play[4] = {0, 0, 0, 0};
    int AutoRequest[4] = {0, 0, 0, 0};
    int Broadcast[4] = {0, 0, 0, 0};
    // Player program paths for kinds 1..3 (MODPlayer, MP3Player, RAMPlayer); MIDI plays
    // inside the program, so element 0 stays empty.
    std::string Players[4];

    int ShowFiltered = 0;  // not stored in the ini file
    int LocalDisplay = 0;
    int RandomPick = 1;
    int AltRandom = 0;
    int RemoteControl = 0;
    int AcceptRequests = 0;
    int ColorBroadcast = 1;
    int ShowSplash = 1;
    int CycleQueue = 0;
    std::string Channels;
    std::string TargetWindow;
    // The Incoming Directory; ends with a separator when not empty.
    std::string DirIncoming;

private:
    SPlatform platform_;
    std::vector<std::string> dirList_;
};
