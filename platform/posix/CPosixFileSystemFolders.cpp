// CPosixFileSystem: the sub-folders a folder-tree walk enters.
#include "platform/posix/CPosixFileSystem.h"

#include <sys/stat.h>
#include <unistd.h>

std::vector<std::string> CPosixFileSystem::ListPlainSubfolders(const std::string& folder) const
{
    std::vector<std::string> subs;
    const std::string real = Resolve(folder);
    if (real.empty()) return subs;
    const std::string base = real.back() == '/' ? real : real + "/";
    for (std::string& name : ListDirectory(real)) {
        // A leading "." is how Linux hides a folder.
        if (name.empty() || name[0] == '.') continue;
        const std::string path = base + name;
        struct stat st {};
        // lstat: a symbolic link is not a plain folder, and following one may lead back up.
        if (::lstat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) continue;
        // A folder we cannot list (or enter) would give no files to a scan.
        if (::access(path.c_str(), R_OK | X_OK) != 0) continue;
        subs.push_back(std::move(name));
    }
    return subs;
}
