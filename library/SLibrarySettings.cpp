// SLibrarySettings: the Directory List lookup of a file name.
#include "library/SLibrarySettings.h"

#include "platform/IFileSystem.h"

std::string SLibrarySettings::FindFile(const std::string& filename) const
{
    if (fs == nullptr || filename.empty()) return {};
    for (const std::string& dir : dirList) {
        std::string candidate = dir + filename;
        if (fs->FileExists(candidate)) return candidate;
    }
    return {};
}
