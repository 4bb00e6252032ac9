// SafeFiles: the careful move and the bare-name test.
#include "app/SafeFiles.h"

#include "platform/IFileSystem.h"

// Two dots are refused anywhere in the name, not only as a whole path component, so "a..b.mid"
// fails as well. Single dots are fine.
bool IsBareFileName(const std::string& name)
{
    return !name.empty() && name.find('/') == std::string::npos &&
           name.find('\\') == std::string::npos && name.find("..") == std::string::npos;
}

std::string NotBareNameMessage(const std::string& name)
{
    return "ERROR: The file name \"" + name +
           "\" holds \"/\", \"\\\" or \"..\"; Jinglor will not use it as a path.";
}

EMoveResult MoveFileSafely(IFileSystem& fs, const std::string& from, const std::string& to)
{
    if (!fs.FileExists(from) || fs.FileExists(to)) return EMoveResult::Failed;
    if (fs.Rename(from, to)) return EMoveResult::Moved;
    // The rename failed: most often the target is on another file system.
    const std::int64_t size = fs.FileSize(from);
    std::string bytes;
    // The byte count must match the size read beforehand, so a short read never reaches the
    // target.
    if (size < 0 || !fs.ReadFile(from, bytes) || static_cast<std::int64_t>(bytes.size()) != size)
        return EMoveResult::Failed;
    if (!fs.WriteFileAtomic(to, bytes)) return EMoveResult::Failed;
    if (fs.FileSize(to) != size) {
        fs.Remove(to);
        return EMoveResult::Failed;
    }
    // The source is removed last, after the copy's size has matched; if that removal fails, both
    // files remain and the caller is told.
    return fs.Remove(from) ? EMoveResult::Moved : EMoveResult::CopiedNotRemoved;
}
