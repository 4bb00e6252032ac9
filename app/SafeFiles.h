// SafeFiles: moving the user's files without ever losing one, and the test that a name
// another user chose is a bare file name.
#pragma once

#include <string>

class IFileSystem;
class IPrompter;

// A bare file name: not empty, no "/" or "\" (either is a separator to the file system
// view) and no "..". Names of files other users sent are used only when this holds.
bool IsBareFileName(const std::string& name);

// The error shown when a name from the Incoming Directory fails IsBareFileName.
std::string NotBareNameMessage(const std::string& name);

enum class EMoveResult {
    Moved,
    Failed,           // nothing changed: the source is where it was
    CopiedNotRemoved  // the file is at the target, but the source could not be removed
};

// Moves `from` to `to`, which must not exist. A rename when the file system allows it;
// across file systems a copy, a check that the copy has the source's size, then the removal
// of the source. A failed copy is removed again and the source stays.
EMoveResult MoveFileSafely(IFileSystem& fs, const std::string& from, const std::string& to);
