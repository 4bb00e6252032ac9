// OptionRules: how the Options sheet and the setup wizards turn what the user typed into
// settings. Text fields are checked and stored when they lose the focus; the rules are here
// so both places store the same thing and the rules run in tests without a window.
#pragma once

#include <array>
#include <string>

class CJinglorSettings;
class IFileSystem;
class IPrompter;

// What the Options sheet's pages report after it closes: the owner rebuilds what depends on
// them (the random lists and the tree on any change, the locate pass on the Directory List).
struct SOptionsChanges {
    bool fileTypes = false;     // an "Allow Playback:" switch was clicked
    bool general = false;       // Alt. Random was clicked
    bool dirList = false;       // Search-Directory Setup ended with Done
    bool letterGroups = false;  // Group, Ungroup or Ungroup All
    bool Any() const { return fileTypes || general || dirList || letterGroups; }
};

// The placeholders a field shows while its setting is empty.
inline constexpr const char* kNoPlayerPlaceholder = "<None selected>";
inline constexpr const char* kAnyChannelPlaceholder = "<Any/all channels you are on>";
inline constexpr const char* kCurrentWindowPlaceholder = "<Current Window or Status Window>";
inline constexpr const char* kNoIncomingPlaceholder = "<None set>";

// The text a placeholder field shows for `value`.
std::string PlaceholderText(const std::string& value, const char* placeholder);
// What a placeholder field's text means: the placeholder itself stands for "empty".
std::string TextWithoutPlaceholder(const std::string& text, const char* placeholder);

// Channels typed as "#a, #b,,#c " become "#a #b #c": cut at commas, each piece trimmed, the
// non-empty pieces joined by one blank. A text without commas is only trimmed.
std::string NormalizeChannelList(const std::string& text);

inline constexpr int kMinDelay = 0;
inline constexpr int kMaxDelay = 30;
int ClampDelay(long long seconds);
// The delay a field's text stands for, clamped; a text with no number in it keeps `previous`.
int ParseDelayText(const std::string& text, int previous);

// A player field losing the focus. An empty text clears the player; a text ending in ".exe"
// is accepted only when that file exists; any other text is accepted without a check. The
// accepted text is stored with its case kept (a Linux program's path is case-sensitive and
// is started as it is written). False when refused: `player` is left as it was.
bool AcceptPlayerPath(const std::string& text, const IFileSystem& fs, std::string& player);

// Kinds MOD, MP3 and RealAudio may be played only with a player: a kind whose player is
// empty loses its Play switch at once. Returns which "Allow Playback:" boxes stay enabled
// (MIDI always, as it needs no player).
std::array<bool, 4> ApplyPlayBoxRule(CJinglorSettings& settings);

// How an Incoming Directory change ended.
struct SIncomingResult {
    bool accepted = false;            // DirIncoming was set (or cleared)
    bool removedFromDirList = false;  // the folder was in the Directory List and left it
};

// The Incoming Directory field losing the focus: a separator is appended; an empty text
// clears DirIncoming; otherwise the folder must exist and becomes DirIncoming as the disk
// spells it (a folder typed in another case is the one the file-system view finds).
// A folder that is also in the Directory List is removed from it, with a note, since one
// folder may not be both. A refused text changes nothing and says nothing.
SIncomingResult ApplyIncomingDirectoryText(CJinglorSettings& settings, const std::string& text,
                                           const IFileSystem& fs, IPrompter& prompter);

// The Incoming Directory chosen with Select a Directory (spelled as on disk): made
// DirIncoming unchecked, and taken out of the Directory List with its own note.
SIncomingResult ApplyChosenIncomingDirectory(CJinglorSettings& settings, const std::string& dir,
                                             IPrompter& prompter);
