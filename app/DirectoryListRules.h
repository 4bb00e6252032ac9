// DirectoryListRules: what the directory dialogs do to a settings object's Directory List
// and Incoming Directory, apart from their widgets. One folder may not be both in the
// Directory List and the Incoming Directory; each dialog settles a conflict its own way.
#pragma once

#include <string>

class CJinglorSettings;
class IFileSystem;
class IPrompter;

// "Add New..." of Select Directory: the Incoming Directory is refused with a message, a
// folder already listed is reported. True when the folder was added.
bool AddNewDirectory(CJinglorSettings& settings, const std::string& path, IPrompter& prompter);

// "&Add ->" of Search-Directory Setup: adds the folder; when it was the Incoming Directory,
// that is cleared, with a message. A folder already listed is reported. True when added.
bool AddSearchDirectory(CJinglorSettings& settings, const std::string& path, IPrompter& prompter);

// "Add Subdirs ->": adds the folder and, depth first in listing order, every plain
// sub-folder below it (IFileSystem::ListPlainSubfolders: no hidden, linked or unreadable
// ones). Folders already listed are passed over silently; each one that was the Incoming
// Directory clears it with a message. Returns how many folders were added.
int AddSearchDirectoryTree(CJinglorSettings& settings, const std::string& path,
                           const IFileSystem& fs, IPrompter& prompter);
