// IConfigOwner: what the configuration file reaches outside the settings object, namely
// the main window's view choices, its Cycle Queue button, the Master Playlist and its filter.
#pragma once

#include <string>

class CPlayListFilter;

class IConfigOwner {
public:
    virtual ~IConfigOwner() = default;

    // Loads the Master Playlist from `path` (and shows its title); true when it loaded.
    // `path` then holds the file the list now lives in, which the configuration records: a
    // 6.x list is converted into a new file ("!_" before its name), and one that could not
    // be converted leaves it empty, so the old file is never saved over in the new format.
    virtual bool LoadPlayList(std::string& path) = 0;
    // No playlist named in the file: the Load PlayList command runs, dialog and all.
    virtual void RunLoadPlayListCommand() = 0;

    // 0 "Show Filenames", 1 "Show Titles and Info".
    virtual int GetViewTitles() const = 0;
    virtual void SetViewTitles(int viewTitles) = 0;
    // Index of the "View: " combo box.
    virtual int GetViewType() const = 0;
    virtual void SetViewType(int viewType) = 0;
    virtual void SetCycleQueueButton(int checked) = 0;

    // The Master Playlist's filter criteria.
    virtual CPlayListFilter& GetFilter() = 0;
};
