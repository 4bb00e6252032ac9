// CEditInfoCore: the entry's fields and the rename of its file.
#include "app/CEditInfoCore.h"

#include "library/CPlayList.h"
#include "library/MediaKinds.h"
#include "platform/IPrompter.h"
#include "player/CJinglorSettings.h"

// Edits a private copy of a playlist entry, which the caller reads back through Entry(). Only
// Rename reaches the shared list, and the copy follows once the list has accepted the new name.
CEditInfoCore::CEditInfoCore(CSongFile entry, CPlayList& list, const CJinglorSettings& settings)
    : entry_(std::move(entry)), list_(list), settings_(settings)
{
}

std::string CEditInfoCore::TimeLeft(const std::string& time)
{
    // Leaving the field counts as a change even when the text stays the same.
    changed_ = true;
    entry_.SetLengthText(time);
    return entry_.GetLengthText();
}

void CEditInfoCore::Take(const std::string& title, const std::string& description,
                         const std::string& time)
{
    entry_.SetTitle(title);
    entry_.SetDescription(description);
    entry_.SetLengthText(time);
}

bool CEditInfoCore::Rename(const RenameDialog& dialog, IPrompter* prompter)
{
    const std::string located = settings_.FindFile(entry_.GetFilename());
    if (located.empty()) {
        if (prompter != nullptr)
            prompter->Error("ERROR: Unable to locate " + entry_.GetFilename() +
                            " in your Playlist!");
        return false;
    }
    std::string newName;
    if (!dialog || !dialog(entry_.GetFilename(), list_, newName)) return false;
    // The list goes first: if it refuses, the entry and the changed flag stay as they were.
    if (!list_.RenameFile(located, newName)) return false;
    changed_ = true;
    entry_.SetFilename(newName);
    // The folder is kept: "/music/a.mp3" renamed to "b.mp3" becomes "/music/b.mp3".
    entry_.SetCachedPath(PathDirectory(located) + newName);
    return true;
}
