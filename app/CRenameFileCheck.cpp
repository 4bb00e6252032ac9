// CRenameFileCheck: the validation steps, in the order the dialog reports them.
#include "app/CRenameFileCheck.h"

#include "app/SafeFiles.h"
#include "library/CPlayList.h"
#include "library/MediaKinds.h"

SRenameCheck CheckNewFilename(const std::string& current, const std::string& newName,
                              const CPlayList& list)
{
    if (newName.empty()) return {false, "You must specify a new name for the file."};
    // A separator would move the file out of its folder, where no lookup finds it.
    if (!IsBareFileName(newName))
        return {false, "The new filename may not contain \"/\", \"\\\" or \"..\"."};
    if (GetFileType(newName) == NO_KIND)
        return {false,
                "The new filename you've entered is invalid.  Acceptable types are .MID, .MOD, "
                ".S3M, .XM, .IT and .MP3"};
    if (EqualsNoCase(newName, current))
        return {false, "The new filename and the existing filename are the same."};
    if (!list.GetSong(newName).Filename().empty())
        return {false, "A file by the same name as the one you've entered already exists in your "
                       "playlist."};
    return {true, "No problems."};
}
