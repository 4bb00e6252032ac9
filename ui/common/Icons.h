// The program's icons and splash picture, drawn from the SVG artwork in resources/.
//
// Each role has one icon; the resource numbers of the original program's icons map onto
// the roles, so code that names "icon 166" can ask for it by that number.
#pragma once

#include <QIcon>
#include <QPixmap>

enum class EIcon {
    Program,             // 128: the program, and the fallback for any other state
    TreeNote,            // tree image 0 (206): an entry that can be played
    TreeFolder,          // tree image 1 (205): type, directory and letter-group folders
    TreeFolderWarning,   // tree image 2 (211): a folder holding entries that need attention
    TreeNoLength,        // tree image 3 (213): an entry whose length is not set
    TreeMissing,         // tree image 4 (210): an entry found in no Directory List folder
    TreeFolderDisabled,  // tree image 5 (218): a type folder whose kind may not play
    TreeNoteDisabled,    // tree image 6 (219): an entry whose kind may not play
    FolderOpen,          // an expanded folder
    QueueBottom,         // 159
    QueueDown,           // 160
    QueueTop,            // 161
    QueueUp,             // 162
    Play,                // 163: PLAY, and the editor's Play
    PlayQueued,          // 164: PLAY while the Queue has entries
    PlayNow,             // 165: the two "Play Now" buttons
    PlayRandom,          // 166: PLAY while the Queue is empty
    Repeat,              // 167
    Stop,                // 168
    StatePlayingBeat,    // 172: Playing, phases 1 and 3
    StatePlaying,        // 173: Playing, phase 0
    StatePlayingLoud,    // 174: Playing, phase 2
    StateStandby,        // 175: Standby, Waiting, and Inactive in remote-control mode
    StateInactive,       // 176: Inactive
    CycleQueue,          // 221
};

inline constexpr int kTreeImageCount = 7;

QIcon GetIcon(EIcon icon);
// The icon of one of the original resource numbers; the program icon for any other number.
QIcon GetIconByResource(int resourceId);
// The tree image list, in its order: 0 note, 1 folder, 2 folder with "!", 3 question mark,
// 4 struck note, 5 grey folder, 6 grey note. Out-of-range images give the note.
QIcon GetTreeImageIcon(int image);
// Resource path of a role's SVG (":/jinglor/icons/...").
QString GetIconPath(EIcon icon);

// The splash picture rendered at `size` (its own size, 400 x 250, when `size` is empty).
QPixmap GetSplashPixmap(QSize size = QSize());
inline constexpr int kSplashWidth = 400;
inline constexpr int kSplashHeight = 250;
