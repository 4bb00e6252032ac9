// CSchedFakeFileSystem: an in-memory disk of file sizes that counts every access, so the
// scheduler's tests and benchmark can show which ticks touch the disk.
#pragma once

#include "platform/IFileSystem.h"

#include <map>
#include <string>
#include <vector>

// Answers lookups by exact key from one public map, which a test fills directly and may change
// between calls. Each method raises the shared counter before it works out its answer, so calls
// that fail or find nothing count too. Remove is the one method that changes the map; writing,
// renaming and creating a directory report failure, and listings come back empty.
class CSchedFakeFileSystem final : public IFileSystem {
public:
    std::map<std::string, std::int64_t> files;  // path -> size
    // Mutable because the const queries must count as well. No method resets it, so a test
    // compares values taken before and after a step.
    mutable int accesses = 0;

    std::string Resolve(const std::string& path) const override
    {
        ++accesses;
        return files.count(path) ? path : std::string();
    }
    bool FileExists(const std::string& path) const override
    {
        ++accesses;
        return files.count(path) != 0;
    }
    bool DirectoryExists(const std::string&) const override
    {
        ++accesses;
        return true;
    }
    std::int64_t FileSize(const std::string& path) const override
    {
        ++accesses;
        auto it = files.find(path);
        // -1 means the path is absent, which keeps it apart from a stored size of 0.
        return it == files.end() ? -1 : it->second;
    }
    std::vector<std::string> ListDirectory(const std::string&) const override
    {
        ++accesses;
        return {};
    }
    bool ReadFile(const std::string&, std::string&) const override
    {
        ++accesses;
        return false;
    }
    bool WriteFileAtomic(const std::string&, const std::string&) override
    {
        ++accesses;
        return false;
    }
    bool WriteFileInPlace(const std::string&, const std::string&, bool) override
    {
        ++accesses;
        return false;
    }
    bool Rename(const std::string&, const std::string&) override
    {
        ++accesses;
        return false;
    }
    bool Remove(const std::string& path) override
    {
        ++accesses;
        return files.erase(path) != 0;
    }
    bool CreateDirectory(const std::string&) override
    {
        ++accesses;
        return false;
    }
};
