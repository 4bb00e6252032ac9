// CRenameFileCheck: the validation of the Rename File dialog, run at every change of the new
// name and again on OK.
#pragma once

#include <string>

class CPlayList;

struct SRenameCheck {
    bool valid = false;
    std::string text;  // the validation text the dialog shows
};

// Checks `newName` as the new name of `current`, against the names of `list`.
SRenameCheck CheckNewFilename(const std::string& current, const std::string& newName,
                              const CPlayList& list);
