// SLibrarySettings: the few options the playlist, its entries and its tree read.
//
// The program's settings hand this value down for the length of one operation, so the
// library needs nothing from the layers above it. It refers to the owner's texts and does
// not copy them: keep it no longer than the settings it was taken from.
#pragma once

#include <span>
#include <string>
#include <string_view>

class IFileSystem;

struct SLibrarySettings {
    const IFileSystem* fs = nullptr;
    // The Directory List, each folder ending with a separator, in its sorted order.
    std::span<const std::string> dirList;
    // Whether each media kind may play (0 MIDI, 1 MOD, 2 MP3, 3 RealAudio).
    bool play[4] = {false, false, false, false};
    // Letter groups of the "& Letter" tree views.
    std::string_view letterGrouping;
    // Whether the tree leaves out the entries the playlist's filter rejects.
    bool showFiltered = false;

    // The first Directory List folder followed by `filename` that exists on disk, else "".
    std::string FindFile(const std::string& filename) const;
};
