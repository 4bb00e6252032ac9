// CFakePlayerView: the main window as the play scheduler sees it, recording what it is told.
#pragma once

#include "player/IPlayerView.h"

#include <string>
#include <utility>
#include <vector>

// Keeps what each setter last received in public fields, which a test reads after driving the
// scheduler. Some values also go into vectors, so captions, time labels or icons that later calls
// overwrote can still be checked in order. IsMinimized and ShowsTitles answer from flags the test
// sets. No record is cleared here, so they build up for the life of the object.
class CFakePlayerView final : public IPlayerView {
public:
    bool minimized = false;
    bool showsTitles = false;

    std::string caption;
    std::vector<std::string> captions;  // every caption set, in order
    std::string file, title, desc;
    std::string timeLabel;
    std::vector<std::string> timeLabels;  // every time label set, in order
    std::string lengthLabel;
    // Range and position are stored as given: a position outside the range is not clamped, so a
    // test sees exactly what was sent.
    int progressLower = 0;
    int progressUpper = 100;
    int progressPos = 0;
    int icon = 176;
    std::vector<int> iconChanges;  // every SetIcon
    int iconRefreshes = 0;
    int playerButtonRefreshes = 0;
    int queuePanelRefreshes = 0;
    std::vector<std::pair<std::string, std::string>> relabels;
    // Holds copies of the songs, so a later change to the caller's song does not alter the record.
    std::vector<std::pair<CSongFile, std::int64_t>> announced;
    std::vector<CSongFile> warnedNoLength;

    bool IsMinimized() const override { return minimized; }
    void SetCaption(const std::string& text) override
    {
        caption = text;
        captions.push_back(text);
    }
    void SetSongFields(const std::string& f, const std::string& t, const std::string& d) override
    {
        file = f;
        title = t;
        desc = d;
    }
    void SetTimeLabel(const std::string& text) override
    {
        timeLabel = text;
        timeLabels.push_back(text);
    }
    void SetLengthLabel(const std::string& text) override { lengthLabel = text; }
    void SetProgressRange(int lower, int upper) override
    {
        progressLower = lower;
        progressUpper = upper;
    }
    void SetProgressPos(int pos) override { progressPos = pos; }
    void SetIcon(int iconId) override
    {
        icon = iconId;
        // Recorded even when the id equals the current one, so repeated calls show up too; the
        // starting icon is not in the list.
        iconChanges.push_back(iconId);
    }
    void RefreshIconAndStatus() override { ++iconRefreshes; }
    void RefreshPlayerButtons() override { ++playerButtonRefreshes; }
    void RefreshQueuePanel() override { ++queuePanelRefreshes; }
    bool ShowsTitles() const override { return showsTitles; }
    void RelabelTreeItem(const std::string& filename, const std::string& label) override
    {
        relabels.emplace_back(filename, label);
    }
    void AnnounceSong(const CSongFile& song, std::int64_t startTime) override
    {
        announced.emplace_back(song, startTime);
    }
    void WarnNoLength(const CSongFile& song) override { warnedNoLength.push_back(song); }
};
