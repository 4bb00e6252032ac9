// IPlayerView: what the play scheduler shows and whom it tells, as the main window provides it.
//
// The scheduler owns no widgets. It hands the main window finished texts and numbers (caption,
// player panel fields, progress bar, icon) and calls back for the things other parts of the
// window do: the Queue panel, the player buttons, the tree labels and the
// announcements to mIRC.
#pragma once

#include "library/CSongFile.h"

#include <cstdint>
#include <string>

class IPlayerView {
public:
    virtual ~IPlayerView() = default;

    // The caption base is "RU98" while the window is minimized.
    virtual bool IsMinimized() const = 0;
    virtual void SetCaption(const std::string& text) = 0;

    // The player panel: File (with size), Title and Desc fields, the time label under them,
    // the length label and the progress bar.
    virtual void SetSongFields(const std::string& file, const std::string& title,
                               const std::string& desc) = 0;
    virtual void SetTimeLabel(const std::string& text) = 0;
    virtual void SetLengthLabel(const std::string& text) = 0;
    virtual void SetProgressRange(int lower, int upper) = 0;
    virtual void SetProgressPos(int pos) = 0;

    // The window's large and small icon (128, 172 to 176); called only when it changes.
    virtual void SetIcon(int iconId) = 0;
    // After every icon choice: redraw the minimized window's icon and refresh the DDE
    // status line, which flashes while mIRC cannot be reached.
    virtual void RefreshIconAndStatus() = 0;

    // Enabling and icons of the player and Play Now buttons.
    virtual void RefreshPlayerButtons() = 0;
    // The Queue list box follows the Queue by itself; the panel refresh redoes the enabling
    // and the "Queue: ..." line.
    virtual void RefreshQueuePanel() = 0;

    // The tree shows titles and info rather than file names (ViewTitles).
    virtual bool ShowsTitles() const = 0;
    // Sets the label of the tree item of `filename`, if the tree has one.
    virtual void RelabelTreeItem(const std::string& filename, const std::string& label) = 0;

    // A song has just been started at `startTime`: announce it to mIRC. The announcer keeps
    // the scheduler's last announced name and start up to date.
    virtual void AnnounceSong(const CSongFile& song, std::int64_t startTime) = 0;
    // The length poll of an MP3 is over: warn mIRC directly that `song` has no length. The
    // announcer sends nothing when the song has a length or plays as MIDI.
    virtual void WarnNoLength(const CSongFile& song) = 0;
};
