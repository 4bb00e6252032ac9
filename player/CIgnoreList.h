// CIgnoreList: the Auto-Request Ignore List, file names never asked of other users, kept
// in "jgreqign.lst" beside the configuration.
//
// Names are lower case, each of a recognised kind, sorted in the playlist order with no
// two equal.
#pragma once

#include "platform/SPlatform.h"

#include <string>
#include <vector>

class IListBoxSink;

class CIgnoreList {
public:
    static constexpr const char* kFileName = "jgreqign.lst";

    explicit CIgnoreList(SPlatform platform = {});

    const SPlatform& GetPlatform() const { return platform_; }
    void SetPlatform(SPlatform platform) { platform_ = platform; }
    // Set once at start-up: the program directory followed by kFileName.
    void SetPath(std::string path) { path_ = std::move(path); }
    const std::string& GetPath() const { return path_; }

    // Replaces the list with the file's names when the file can be read (each line goes
    // through Add); a missing or unreadable file leaves the list as it is, silently.
    void Load();
    // Writes every entry, one a line; reports a file that cannot be written.
    bool Save() const;

    // Lower-cases `name`; false for a name of no kind, one already present, or one holding
    // a line break (it could not stand on a line of the file).
    bool Add(const std::string& name);
    bool RemoveAt(int index);
    bool Contains(const std::string& name) const;
    int GetCount() const { return static_cast<int>(names_.size()); }
    std::string GetAt(int index) const;
    const std::vector<std::string>& GetNames() const { return names_; }
    void Clear() { names_.clear(); }
    void FillListBox(IListBoxSink& sink) const;

private:
    static bool IsAcceptable(const std::string& lowered);

    SPlatform platform_;
    std::string path_;
    std::vector<std::string> names_;
};
