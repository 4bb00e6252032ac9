// DirectoryListRules: adding folders to the Directory List from the directory dialogs.
#include "app/DirectoryListRules.h"

#include "library/MediaKinds.h"
#include "platform/IFileSystem.h"
#include "platform/IPrompter.h"
#include "player/CJinglorSettings.h"

#include <utility>
#include <vector>

namespace {

bool IsIncoming(const CJinglorSettings& settings, const std::string& dir)
{
    // The Directory List treats "/" and "\" as one separator; so does this test.
    auto fold = [](std::string text) {
        for (char& c : text)
            if (c == '\\') c = '/';
        return text;
    };
    return !settings.DirIncoming.empty() && EqualsNoCase(fold(settings.DirIncoming), fold(dir));
}

// A folder of a tree walk that is the Incoming Directory clears it.
void ClearIncomingIfAdded(CJinglorSettings& settings, const std::string& dir, IPrompter& prompter)
{
    if (IsIncoming(settings, dir)) {
        settings.DirIncoming.clear();
        prompter.Info("One of the directories added to your directory list (" + dir +
                      ") was set as your Incoming Directory.  As a result, your Incoming "
                      "Directory has been cleared and must be reset to ensure proper "
                      "operation.");
    }
}

}  // namespace

bool AddNewDirectory(CJinglorSettings& settings, const std::string& path, IPrompter& prompter)
{
    if (path.empty()) return false;
    const std::string dir = CJinglorSettings::WithSeparator(path);
    if (IsIncoming(settings, dir)) {
        prompter.Info("The directory you selected is the same as your Incoming Directory!  "
                      "Please choose another one or hit CANCEL.");
        return false;
    }
    if (!settings.AddDirectory(dir)) {
        prompter.Info("The directory you selected is already in your Directory List!");
        return false;
    }
    return true;
}

bool AddSearchDirectory(CJinglorSettings& settings, const std::string& path, IPrompter& prompter)
{
    if (path.empty()) return false;
    const std::string dir = CJinglorSettings::WithSeparator(path);
    if (!settings.AddDirectory(dir)) {
        prompter.Info("Unable to add directory: Already in your directory list.");
        return false;
    }
    if (IsIncoming(settings, dir)) {
        settings.DirIncoming.clear();
        prompter.Info("The directory you added (" + dir +
                      ") was set as your Incoming Directory.  As a result, your Incoming "
                      "Directory has been cleared and must be reset to ensure proper "
                      "operation.");
    }
    return true;
}

int AddSearchDirectoryTree(CJinglorSettings& settings, const std::string& path,
                           const IFileSystem& fs, IPrompter& prompter)
{
    if (path.empty()) return 0;
    // An explicit stack instead of recursion: a folder tree thousands of levels deep must
    // not overflow the program's stack. Children go on in reverse so the first listed is
    // walked first, as the recursive walk would.
    std::vector<std::string> found;
    std::vector<std::string> pending{CJinglorSettings::WithSeparator(path)};
    while (!pending.empty()) {
        std::string dir = std::move(pending.back());
        pending.pop_back();
        ClearIncomingIfAdded(settings, dir, prompter);
        const std::vector<std::string> subs = fs.ListPlainSubfolders(dir);
        for (auto it = subs.rbegin(); it != subs.rend(); ++it)
            pending.push_back(CJinglorSettings::WithSeparator(dir + *it));
        found.push_back(std::move(dir));
    }
    // One sorted merge rather than one insertion per folder: a walk of a whole disk finds
    // tens of thousands.
    const std::size_t before = settings.GetDirList().size();
    settings.AddDirectories(found);
    return static_cast<int>(settings.GetDirList().size() - before);
}
