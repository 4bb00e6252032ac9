// ScanReport: the text of an empty scan.
#include "app/ScanReport.h"

namespace {

constexpr std::size_t kFoldersNamed = 10;
const char* const kKindNames[4] = {"MIDIs", "MODs", "MP3s", "RealAudio"};

}  // namespace

std::string NothingFoundMessage(const std::vector<std::string>& folders, const int flags[4])
{
    std::string text = "No new files were found.\n\nFolders searched:";
    if (folders.empty()) text += " none (your Directory List is empty)";
    // With 12 folders, ten are listed and the line "... and 2 more" follows; with exactly ten
    // there is no such line.
    for (std::size_t i = 0; i < folders.size() && i < kFoldersNamed; ++i) text += "\n" + folders[i];
    if (folders.size() > kFoldersNamed)
        text += "\n... and " + std::to_string(folders.size() - kFoldersNamed) + " more";
    std::string kinds;
    // Position k in `flags` pairs with position k in kKindNames, so both must keep the same order.
    // Flags {1, 0, 1, 0} give "MIDIs, MP3s".
    for (int k = 0; k < 4; ++k) {
        if (flags[k] == 0) continue;
        if (!kinds.empty()) kinds += ", ";
        kinds += kKindNames[k];
    }
    text += "\n\nKinds of files looked for: " + (kinds.empty() ? std::string("none") : kinds);
    return text;
}
