// CFakeTrash: a Trash over a test's file-system view: what it takes leaves the view and is
// recorded; `available` says whether the file's folder has a Trash at all.
#pragma once

#include "platform/IFileSystem.h"
#include "platform/ITrash.h"

#include <string>
#include <vector>

class CFakeTrash final : public ITrash {
public:
    explicit CFakeTrash(IFileSystem& fs) : fs_(fs) {}

    bool available = true;
    std::vector<std::string> trashed;  // paths as they were handed over

    bool CanTrash(const std::string& path) const override
    {
        return available && fs_.FileExists(path);
    }
    bool MoveToTrash(const std::string& path) override
    {
        if (!CanTrash(path) || !fs_.Remove(path)) return false;
        trashed.push_back(path);
        return true;
    }

private:
    IFileSystem& fs_;
};
