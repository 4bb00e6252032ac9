// CConfigFile: "Jinglor.ini", written line for line and read key by key, and the queue
// snapshot "jg_temp.cue" that every save writes after it.
//
// Both files live in the program directory, which ends with a separator (or is empty,
// which leaves the names relative to the current folder).
#pragma once

#include <string>
#include <vector>

class CJinglorSettings;
class CQueueList;
class IConfigOwner;
class IFileSystem;

class CConfigFile {
public:
    static constexpr const char* kFileName = "Jinglor.ini";
    static constexpr const char* kQueueSnapshot = "jg_temp.cue";

    explicit CConfigFile(std::string programDirectory);

    std::string GetPath() const { return programDirectory_ + kFileName; }
    std::string GetQueueSnapshotPath() const { return programDirectory_ + kQueueSnapshot; }

    // False only when the file cannot be read (the first-time wizard's cue); nothing is
    // reported then. Values the file does not set keep their current values, except the
    // Directory List, which is emptied first.
    bool Load(CJinglorSettings& settings, IConfigOwner& owner) const;
    // Writes the ini file, then the Queue to the snapshot (not when `queue` is null). A
    // failed ini write is reported through the settings' prompter and leaves the snapshot
    // alone.
    bool Save(const CJinglorSettings& settings, IConfigOwner& owner, const CQueueList* queue) const;
    // The early look at ShowSplash made before the main load; true when undecided.
    bool ReadSplashSwitch(const IFileSystem* fs) const;
    // An early look at the Directory List the file names, each folder as the list will hold
    // it (ending with a separator), in the file's order; empty when the file cannot be read.
    std::vector<std::string> ReadDirectoryList(const IFileSystem* fs) const;

    // The file's bytes, and the rules applied to them, apart from the disk.
    static std::string Format(const CJinglorSettings& settings, IConfigOwner& owner);
    static void Read(const std::string& text, CJinglorSettings& settings, IConfigOwner& owner);
    static bool ReadSplashSwitchText(const std::string& text);
    static std::vector<std::string> ReadDirectoryListText(const std::string& text);

private:
    std::string programDirectory_;
};
