// CFakePlayEngine: a playback engine that plays nothing, for the scheduler's tests.
#pragma once

#include "library/MediaKinds.h"
#include "platform/IPrompter.h"
#include "player/IPlayEngine.h"

#include <deque>
#include <map>
#include <set>
#include <string>
#include <vector>

class CFakePlayEngine final : public IPlayEngine {
public:
    std::vector<std::string> plays;  // file name of every Play, in order
    int stops = 0;                   // every Stop, active or not
    std::set<std::string> failing;   // names whose Play fails (after stopping, as the real one)
    std::set<std::string> refusing;  // names whose Play fails before stopping anything (no player)
    bool failureBoxes = false;       // a failure shows its message, as the real engine does
    std::string failureText;         // the message of such a failure; by default it names the file
    int sequencerLength = -1;        // the length a MIDI start reports; -1 keeps the song's
    std::map<std::string, int> fileLengths;  // lengths the other kinds' files hold, by name
    std::deque<SPlayerReport> reports;       // answers of QueryWinamp; when empty, nothing known
    int queries = 0;
    bool playerEnded = false;  // what HasPlayerEnded answers while an external song is active

    bool Play(const CSongFile& song, const CJinglorSettings& settings) override
    {
        return StartWith(song, settings, nullptr);
    }
    bool Start(const CSongFile& song, const CJinglorSettings& settings, IPrompter& boxes) override
    {
        return StartWith(song, settings, &boxes);
    }
    bool StartWith(const CSongFile& song, const CJinglorSettings&, IPrompter* boxes)
    {
        plays.push_back(song.GetFilename());
        lastError_.clear();
        const bool midi = GetMediaKind(song.Filename()) == KIND_MIDI;
        const bool refused = refusing.count(song.GetFilename()) != 0;
        if (!refused) Stop();
        if (refused || failing.count(song.GetFilename())) {
            lastError_ = failureText.empty() ? "cannot play " + song.GetFilename() : failureText;
            if (failureBoxes && boxes) boxes->Error(lastError_);
            return false;
        }
        playerEnded = false;
        current_ = song;
        if (midi && sequencerLength != -1) current_.SetLength(sequencerLength);
        auto file = fileLengths.find(song.GetFilename());
        if (!midi && file != fileLengths.end()) current_.SetLength(file->second);
        midi_ = midi;
        active_ = true;
        return true;
    }
    void Stop() override
    {
        ++stops;
        active_ = false;
    }
    SPlayerReport QueryWinamp() override
    {
        ++queries;
        if (reports.empty()) return {};
        SPlayerReport r = reports.front();
        reports.pop_front();
        return r;
    }
    bool HasPlayerEnded() override { return active_ && !midi_ && playerEnded; }
    bool IsMidi() const override { return midi_; }
    bool IsActive() const override { return active_; }
    const CSongFile& GetCurrentSong() const override { return current_; }
    const std::string& GetLastError() const override { return lastError_; }

private:
    bool midi_ = false;
    bool active_ = false;
    CSongFile current_;
    std::string lastError_;
};
