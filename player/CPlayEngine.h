// CPlayEngine: starts and stops the playing of one file.
//
// MIDI files play on the MCI sequencer device, always opened under the alias "sequencer";
// every other kind is handed to the external player program that the settings name for it.
// The engine never decides what plays next: the play scheduler does, from the sequencer's
// completion notice, the song's length and the end of the player process the engine reports.
#pragma once

#include "player/CTrackedPlayer.h"
#include "player/IPlayEngine.h"

#include <string>

class IMci;
class IPlayerQuery;
class IProcessControl;
class IPrompter;

class CPlayEngine final : public IPlayEngine {
public:
    // `tracked` is shared by every engine of the program (see CTrackedPlayer).
    CPlayEngine(IMci& mci, IProcessControl& processes, IPlayerQuery& playerQuery,
                IPrompter& prompter, CTrackedPlayer& tracked);

    // The sequencer's completion notice goes to the notify window. Until one is set (the
    // main window does it at start-up, the Playlist Editor for its auditioner) the sequencer
    // is opened and played without asking for notices.
    void SetNotifyWindow(bool hasNotifyWindow) { notify_ = hasNotifyWindow; }

    bool Play(const CSongFile& song, const CJinglorSettings& settings) override;
    bool Start(const CSongFile& song, const CJinglorSettings& settings, IPrompter& boxes) override;
    void Stop() override;
    SPlayerReport QueryWinamp() override;
    bool HasPlayerEnded() override;

    bool IsMidi() const override { return midi_; }
    bool IsActive() const override { return active_; }
    const CSongFile& GetCurrentSong() const override { return current_; }
    const std::string& GetLastError() const override { return lastError_; }

    // The article and name of a media kind as messages use it ("a MOD", "an MP3").
    static std::string KindName(int kind);

private:
    bool PlayFile(const CSongFile& song, const CJinglorSettings& settings);
    bool PlayMidi(const CSongFile& song, const std::string& path);
    long LaunchPlayer(const std::string& program, const std::string& file);
    // Sends a sequencer command; on an error code closes the alias again and shows
    // `format` filled with the code, the quoted path and the error text.
    bool SendOrFail(const std::string& command, const char* format, const std::string& quoted);
    bool CheckOrFail(int code, const char* format, const std::string& quoted);
    // Shows a failure and keeps its text for GetLastError.
    void Fail(const std::string& text);

    IMci& mci_;
    IProcessControl& processes_;
    IPlayerQuery& playerQuery_;
    IPrompter& prompter_;
    IPrompter* boxes_;  // where failures are shown: the prompter, unless Start says otherwise
    CTrackedPlayer& tracked_;
    bool notify_ = false;
    bool midi_ = false;
    bool active_ = false;
    // The player process this engine started for the current song; the tracked one may
    // since be another engine's.
    long pid_ = CTrackedPlayer::kNone;
    CSongFile current_;
    std::string lastError_;
};
