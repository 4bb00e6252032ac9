// CMircBridge: the main window's operations towards IRC: announcing songs, the jukebox and
// sound pokes, suggestions, information requests and the options mIRC may change.
//
// Every line goes out through the command channel, either at once or collected in the
// command batch for the companion script. Nicknames, file names and info lines that other
// users sent are made safe first (MircSafe): they can never add a line or a command.
#pragma once

#include "library/CSongFile.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>

class CIgnoreList;
class CJinglorSettings;
class CMircChannel;
class CPlayList;
class CPlayScheduler;
class CQueueList;
class CCommandBatch;
class IBridgeHost;
class IFileSystem;
class IPlayEngine;
class IPrompter;
class ITimerService;

struct SBridgeContext {
    CJinglorSettings& settings;
    CPlayList& playlist;
    CQueueList& queue;
    CIgnoreList& ignore;
    CPlayScheduler& scheduler;
    const IPlayEngine& engine;
    CMircChannel& mirc;
    IPrompter& prompter;
    IFileSystem& fs;
    ITimerService& timers;
    IBridgeHost& host;
};

class CMircBridge {
public:
    static constexpr int kSoundTimer = 1352;
    static constexpr int kSoundMs = 5000;
    // A song starting sooner than this after the one before is not announced publicly.
    static constexpr std::int64_t kBroadcastGap = 30;
    // The most copies one "queueRepeat" poke queues: another user's count is never trusted
    // with the memory and time of the program.
    static constexpr int kMaxQueueRepeat = 100;
    // Suggestions that wait while the user answers one, to be asked in turn; more are dropped.
    static constexpr std::size_t kMaxWaitingSuggestions = 10;

    explicit CMircBridge(SBridgeContext context) : ctx_(context) {}

    // Announcements.
    void AnnounceSong(const CSongFile& song, std::int64_t startTime);
    void BroadcastSong(const CSongFile& song, std::int64_t startTime, CCommandBatch& batch);
    void ShowSongLocally(const CSongFile& song, CCommandBatch& batch);
    // With `batch` null the warning goes straight to the mIRC service name.
    void WarnNoLength(const CSongFile& song, CCommandBatch* batch);

    // Requests and sounds.
    bool Queue(const std::string& name, bool check, bool log);
    void QueueRepeat(const std::string& data);
    void QueueDone(const std::string& replyService);
    void AutoRequestSound(const std::string& data);
    // Timer 1352: the 5 seconds in which the same sound counts once are over.
    void OnSoundTimer();
    const std::string& GetLastSoundName() const { return lastSound_; }

    // Suggestions, information and options.
    void SetOption(const std::string& data);
    void SetDirIncoming(const std::string& data);
    void AcceptSuggestion(const std::string& data);
    void AnswerUserInfoReq(const std::string& data);
    void UpdateOptions(const std::string& service);
    // Suggestions held for after the one being asked.
    std::size_t WaitingSuggestions() const { return waitingSuggestions_.size(); }

    const SBridgeContext& Context() const { return ctx_; }

private:
    bool AppendToBatch(const std::string& line, const char* failure);
    // One suggestion; false (and nothing done) when it needs a question and `mayAsk` is off.
    bool OfferSuggestion(const std::string& data, bool mayAsk);

    SBridgeContext ctx_;
    std::string lastSound_;
    bool askingSuggestion_ = false;
    std::deque<std::string> waitingSuggestions_;
};
