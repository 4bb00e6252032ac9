// CMciSequencer: the MCI command-string layer over the MIDI sequencer device.
//
// It understands the commands the playback engine sends ("open \"<path>\" alias sequencer
// wait", "play sequencer notify", "set sequencer time format milliseconds", "status sequencer
// length", "stop sequencer", "close sequencer") and a little around them ("close all",
// "status ... mode/position/ready"), with MCI's error codes and texts. Completion notices are
// posted through the Qt event loop, so they reach the handler on the UI thread after the
// command that caused them has returned.
#pragma once

#include "platform/IMci.h"
#include "platform/sequencer/CSequencerDevice.h"

#include <QObject>
#include <QTimer>

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CMciSequencer final : public QObject, public IMci {
    Q_OBJECT
public:
    // MCI error codes this layer returns (values as MCI numbers them).
    enum EMciError : int {
        kErrUnrecognizedKeyword = 259,
        kErrUnrecognizedCommand = 261,
        kErrInvalidDeviceName = 263,
        kErrMissingCommandString = 267,
        kErrParamOverflow = 268,
        kErrMissingParameter = 273,
        kErrUnsupportedFunction = 274,
        kErrFileNotFound = 275,
        kErrDuplicateAlias = 289,
        kErrBadTimeFormat = 293,
        kErrNoClosingQuote = 294,
        kErrInvalidFile = 296,
        kErrFilenameRequired = 304,
        kErrExtraCharacters = 305,
        kErrFileRead = 348,
    };

    explicit CMciSequencer(CSequencerDevice::EOutput output = CSequencerDevice::EOutput::Audio,
                           QObject* parent = nullptr);
    ~CMciSequencer() override;

    int SendString(const std::string& command, std::string* returnText, std::size_t returnSize,
                   bool notify) override;
    int OpenFile(const std::string& path, const std::string& alias, bool notify) override;
    std::string GetErrorString(int code, std::size_t maxChars) override;
    void SetNotifyHandler(std::function<void(EMciNotify)> handler) override;

    // True when the device reaches a sound output (known after the first play).
    bool HasAudio() const { return device_.HasAudio(); }
    // The audio output is released this long after the last file closes (a song that follows
    // at once keeps it), and opened again by the next play.
    static constexpr int kReleaseAudioMs = 3000;
    void SetReleaseAudioMs(int ms) { releaseAudio_.setInterval(ms); }
    CSequencerDevice& Device() { return device_; }

private:
    struct SOpenFile {
        std::string path;
        std::shared_ptr<const std::vector<SMidiEvent>> events;
        std::uint64_t lengthUs = 0;
        bool playing = false;
        bool notifyPending = false;  // a "play ... notify" with a callback waits for its end
        std::chrono::steady_clock::time_point started;
    };
    using TArgs = std::vector<std::string>;

    int Open(const TArgs& args, bool notify);
    // Opens `path` under `alias` (folded already); `notifyFlag` is the command's "notify".
    int OpenPath(const std::string& path, std::string alias, bool notifyFlag, bool notify);
    int Play(SOpenFile& file, const TArgs& args, bool notify);
    int Stop(SOpenFile& file, const TArgs& args, bool notify);
    int Close(const std::string& alias, const TArgs& args, bool notify);
    int Set(SOpenFile& file, const TArgs& args, bool notify);
    int Status(SOpenFile& file, const TArgs& args, std::string& answer);

    // Ends a pending notify-play with `notice` (and halts the device if it plays `file`).
    void EndPlay(SOpenFile& file, EMciNotify notice);
    void Post(EMciNotify notice);
    void OnDeviceEnd(std::uint64_t generation);
    SOpenFile* Find(const std::string& alias);

    CSequencerDevice device_;
    std::map<std::string, SOpenFile> files_;  // by alias, folded to lower case
    std::string playingAlias_;
    std::uint64_t generation_ = 0;  // tells the current play's end from a stopped one's
    std::function<void(EMciNotify)> handler_;
    QTimer releaseAudio_;
};
