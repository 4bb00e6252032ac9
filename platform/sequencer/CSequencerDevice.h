// CSequencerDevice: plays a parsed MIDI file through FluidSynth on a timing thread of its own.
//
// The thread sends each channel message at its wall-clock time and reports the end at the
// song's length (the time of its last event), not when FluidSynth's own player would. When no
// audio output can be opened (no sound card, no soundfont) the same thread keeps the same
// timing with nothing to send, so the song still ends when it should.
#pragma once

#include "platform/sequencer/CMidiFile.h"

#include <fluidsynth/types.h>

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class CSequencerDevice {
public:
    enum class EOutput { Audio, Silent };
    static constexpr const char* kSoundFont = "/usr/share/sounds/sf2/TimGM6mb.sf2";

    // With EOutput::Audio the synthesizer and its audio driver are set up on the first play;
    // if that fails the device stays silent for its lifetime (each failed attempt costs time
    // and prints driver noise).
    explicit CSequencerDevice(EOutput output = EOutput::Audio);
    ~CSequencerDevice();
    CSequencerDevice(const CSequencerDevice&) = delete;
    CSequencerDevice& operator=(const CSequencerDevice&) = delete;

    // Plays `events` from the start; stops whatever played before. `onEnd` runs on the timing
    // thread when `lengthUs` has passed, unless Stop came first.
    void Play(std::shared_ptr<const std::vector<SMidiEvent>> events, std::uint64_t lengthUs,
              std::function<void()> onEnd);
    // Halts the timing thread and silences every note. After it returns, `onEnd` of the
    // stopped play is not called any more.
    void Stop();
    // True when notes reach an audio output (known after the first play).
    bool HasAudio() const { return audioWorked_; }
    // True while the audio driver is open (it renders, silence included, all the while).
    bool IsAudioOpen() const { return driver_ != nullptr; }
    // Stops and closes the audio driver: an open one keeps a core busy rendering silence
    // and may hold the sound device the external players need. The next Play opens it again.
    void ReleaseAudio();
    // Chooses FluidSynth's audio driver ("file" writes to `fileName`: tests); before the
    // first play.
    void SetAudioDriver(const std::string& name, const std::string& fileName = std::string());

private:
    void SetUpAudio();
    void Run(std::shared_ptr<const std::vector<SMidiEvent>> events, std::uint64_t lengthUs,
             std::function<void()> onEnd);
    void Send(const SMidiEvent& event);

    EOutput output_;
    bool setUpTried_ = false;
    bool audioWorked_ = false;
    std::string driverName_;
    std::string driverFile_;
    fluid_settings_t* settings_ = nullptr;
    fluid_synth_t* synth_ = nullptr;
    fluid_audio_driver_t* driver_ = nullptr;

    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopRequested_ = false;
};
