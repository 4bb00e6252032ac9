// ITrash: the desktop's wastebasket, where a file the user deletes goes so it can be put
// back (the freedesktop.org Trash on Linux).
#pragma once

#include <string>

class ITrash {
public:
    virtual ~ITrash() = default;

    // True when `path` (a name as it is on disk) has a Trash to go to: one on its own file
    // system, or the user's home Trash when it lives on the home file system.
    virtual bool CanTrash(const std::string& path) const = 0;
    // Moves the file into the Trash, with the record that lets it be restored.
    virtual bool MoveToTrash(const std::string& path) = 0;
};
