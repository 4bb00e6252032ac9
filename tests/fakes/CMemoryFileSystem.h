// CMemoryFileSystem: an in-memory file-system view for tests, with the same case-insensitive
// lookup and playlist-ordered listings as the real one, switches that make writes and
// renames fail, and what a crash would leave of the files.
#pragma once

#include "library/MediaKinds.h"
#include "platform/IFileSystem.h"

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

class CMemoryFileSystem final : public IFileSystem {
public:
    std::map<std::string, std::string> files;  // normalised path -> contents
    std::set<std::string> folders;             // normalised, ending in "/"
    bool failWrites = false;
    bool failRenames = false;
    // Reads of a disk nobody writes to meanwhile are safe on any thread: set, the core may
    // list on several threads at once, as it does on the real disk.
    bool listsOnAnyThread = false;
    // Folders (normalised, ending in "/") that a folder walk may not enter: unreadable ones
    // and symbolic links.
    std::set<std::string> unwalkable;
    int atomicWrites = 0;
    // The sync each atomic save asked for, in order, with the path it was given.
    std::vector<std::pair<std::string, ESaveSync>> saves;
    int durableAppends = 0;
    // What the disk is sure to hold after a crash, at worst: a file as its last synced write
    // left it (set-up files, saves that synced the folder, durable appends). A save that left
    // its rename unsynced and an in-place write may both be undone. Renames and removals
    // count as synced.
    std::map<std::string, std::string> durable;

    void AddFile(const std::string& path, const std::string& bytes = std::string())
    {
        files[Normalize(path)] = bytes;
        durable[Normalize(path)] = bytes;
        AddFolder(PathDirectory(Normalize(path)));
    }
    void AddFolder(std::string folder)
    {
        folder = Normalize(folder);
        while (!folder.empty()) {
            if (folder.back() != '/') folder += '/';
            folders.insert(folder);
            folder.pop_back();
            folder = PathDirectory(folder);
        }
    }

    std::string Resolve(const std::string& path) const override
    {
        const std::string key = FindFileKey(path);
        if (!key.empty()) return key;
        return FindFolderKey(path);
    }
    bool FileExists(const std::string& path) const override { return !FindFileKey(path).empty(); }
    bool DirectoryExists(const std::string& path) const override
    {
        return !FindFolderKey(path).empty();
    }
    std::int64_t FileSize(const std::string& path) const override
    {
        const std::string key = FindFileKey(path);
        return key.empty() ? -1 : static_cast<std::int64_t>(files.at(key).size());
    }
    bool ListsOnAnyThread() const override { return listsOnAnyThread; }
    std::vector<std::string> ListDirectory(const std::string& folder) const override
    {
        std::vector<std::string> names;
        const std::string dir = FindFolderKey(folder);
        if (dir.empty()) return names;
        for (const auto& [path, bytes] : files) {
            if (PathDirectory(path) == dir) names.push_back(PathFileName(path));
        }
        for (const std::string& sub : folders) {
            if (sub.size() > dir.size() && PathDirectory(sub.substr(0, sub.size() - 1)) == dir)
                names.push_back(PathFileName(sub.substr(0, sub.size() - 1)));
        }
        std::stable_sort(names.begin(), names.end(),
                         [](const std::string& a, const std::string& b) {
                             const int order = CompareFileNames(a, b);
                             return order != 0 ? order < 0 : a < b;
                         });
        return names;
    }
    std::vector<std::string> ListPlainSubfolders(const std::string& folder) const override
    {
        std::vector<std::string> subs;
        const std::string dir = FindFolderKey(folder);
        if (dir.empty()) return subs;
        for (std::string& name : IFileSystem::ListPlainSubfolders(dir)) {
            if (unwalkable.count(FindFolderKey(dir + name)) == 0) subs.push_back(std::move(name));
        }
        return subs;
    }
    bool ReadFile(const std::string& path, std::string& bytes) const override
    {
        const std::string key = FindFileKey(path);
        if (key.empty()) return false;
        bytes = files.at(key);
        return true;
    }
    bool WriteFileAtomic(const std::string& path, const std::string& bytes) override
    {
        return ReplaceFileAtomic(path, bytes, ESaveSync::FileAndFolder);
    }
    bool ReplaceFileAtomic(const std::string& path, const std::string& bytes,
                           ESaveSync sync) override
    {
        ++atomicWrites;
        saves.emplace_back(path, sync);
        return Write(path, bytes, false, sync == ESaveSync::FileAndFolder);
    }
    bool WriteFileInPlace(const std::string& path, const std::string& bytes, bool append) override
    {
        return Write(path, bytes, append, false);
    }
    bool AppendFileDurably(const std::string& path, const std::string& bytes) override
    {
        ++durableAppends;
        return Write(path, bytes, true, true);
    }
    bool Rename(const std::string& from, const std::string& to) override
    {
        const std::string source = FindFileKey(from);
        if (failRenames || source.empty()) return false;
        const std::string target = FindFileKey(to);
        if (!target.empty() && target != source) return false;
        if (FindFolderKey(PathDirectory(Normalize(to))).empty()) return false;
        std::string bytes = files[source];
        files.erase(source);
        durable.erase(source);
        files[Normalize(to)] = bytes;
        durable[Normalize(to)] = bytes;
        return true;
    }
    bool Remove(const std::string& path) override
    {
        const std::string key = FindFileKey(path);
        if (key.empty()) return false;
        files.erase(key);
        durable.erase(key);
        return true;
    }
    bool CreateDirectory(const std::string& path) override
    {
        AddFolder(path);
        return true;
    }

private:
    static std::string Normalize(std::string path)
    {
        std::replace(path.begin(), path.end(), '\\', '/');
        return path;
    }
    std::string FindFileKey(const std::string& path) const
    {
        const std::string wanted = Normalize(path);
        if (files.count(wanted) != 0) return wanted;
        for (const auto& [key, bytes] : files) {
            if (EqualsNoCase(key, wanted)) return key;
        }
        return {};
    }
    std::string FindFolderKey(const std::string& path) const
    {
        std::string wanted = Normalize(path);
        if (wanted.empty()) return {};
        if (wanted.back() != '/') wanted += '/';
        for (const std::string& key : folders) {
            if (EqualsNoCase(key, wanted)) return key;
        }
        return {};
    }
    bool Write(const std::string& path, const std::string& bytes, bool append, bool synced)
    {
        if (failWrites) return false;
        const std::string normal = Normalize(path);
        if (FindFolderKey(PathDirectory(normal)).empty() && !PathDirectory(normal).empty())
            return false;
        std::string key = FindFileKey(normal);
        if (key.empty()) key = normal;
        if (append) files[key] += bytes;
        else files[key] = bytes;
        if (synced) durable[key] = files[key];
        return true;
    }
};
