// CSequencerDevice: FluidSynth output and the timing thread.
#include "platform/sequencer/CSequencerDevice.h"

#include <fluidsynth.h>

#include <chrono>

namespace {

// FluidSynth reports a missing sound card as errors on standard error; the silent fallback
// is the expected outcome then, so its messages are kept quiet.
void QuietFluidLog()
{
    static std::once_flag once;
    std::call_once(once, [] {
        for (int level : {FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG})
            fluid_set_log_function(level, nullptr, nullptr);
    });
}

}  // namespace

CSequencerDevice::CSequencerDevice(EOutput output) : output_(output) {}

CSequencerDevice::~CSequencerDevice()
{
    Stop();
    if (driver_) delete_fluid_audio_driver(driver_);
    if (synth_) delete_fluid_synth(synth_);
    if (settings_) delete_fluid_settings(settings_);
}

void CSequencerDevice::SetUpAudio()
{
    setUpTried_ = true;
    if (output_ == EOutput::Silent) return;
    QuietFluidLog();
    settings_ = new_fluid_settings();
    if (!settings_) return;
    fluid_settings_setint(settings_, "synth.threadsafe-api", 1);
    if (!driverName_.empty()) fluid_settings_setstr(settings_, "audio.driver", driverName_.c_str());
    if (!driverFile_.empty())
        fluid_settings_setstr(settings_, "audio.file.name", driverFile_.c_str());
    synth_ = new_fluid_synth(settings_);
    if (synth_ && fluid_synth_sfload(synth_, kSoundFont, 1) != FLUID_FAILED)
        driver_ = new_fluid_audio_driver(settings_, synth_);
    audioWorked_ = driver_ != nullptr;
    if (!driver_) {
        // No output: drop the synthesizer too, nothing would ever render its voices.
        if (synth_) delete_fluid_synth(synth_);
        synth_ = nullptr;
    }
}

void CSequencerDevice::Play(std::shared_ptr<const std::vector<SMidiEvent>> events,
                            std::uint64_t lengthUs, std::function<void()> onEnd)
{
    Stop();
    if (!setUpTried_) SetUpAudio();
    // Released while nothing played: the synthesizer and its soundfont stayed loaded, so
    // opening the driver again is quick.
    else if (audioWorked_ && synth_ && !driver_)
        driver_ = new_fluid_audio_driver(settings_, synth_);
    // Programs and controllers of the song before must not leak into this one.
    if (synth_) fluid_synth_system_reset(synth_);
    stopRequested_ = false;
    thread_ =
        std::thread(&CSequencerDevice::Run, this, std::move(events), lengthUs, std::move(onEnd));
}

void CSequencerDevice::SetAudioDriver(const std::string& name, const std::string& fileName)
{
    driverName_ = name;
    driverFile_ = fileName;
}

void CSequencerDevice::ReleaseAudio()
{
    Stop();
    if (driver_) delete_fluid_audio_driver(driver_);
    driver_ = nullptr;
}

void CSequencerDevice::Stop()
{
    if (!thread_.joinable()) return;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopRequested_ = true;
    }
    wake_.notify_all();
    thread_.join();
    if (synth_) {
        fluid_synth_all_notes_off(synth_, -1);
        fluid_synth_all_sounds_off(synth_, -1);
    }
}

void CSequencerDevice::Run(std::shared_ptr<const std::vector<SMidiEvent>> events,
                           std::uint64_t lengthUs, std::function<void()> onEnd)
{
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    std::unique_lock<std::mutex> lock(mutex_);
    auto waitUntil = [&](std::uint64_t us) {
        // Waiting on the wall clock from one fixed start: a late wake-up never shifts the
        // events after it.
        return !wake_.wait_until(lock, start + std::chrono::microseconds(us),
                                 [this] { return stopRequested_; });
    };
    if (events) {
        for (const SMidiEvent& event : *events) {
            if (!waitUntil(event.timeUs)) return;
            if (synth_) Send(event);
        }
    }
    if (!waitUntil(lengthUs)) return;
    lock.unlock();
    if (onEnd) onEnd();
}

void CSequencerDevice::Send(const SMidiEvent& e)
{
    const int channel = e.status & 0x0F;
    switch (e.status & 0xF0) {
    case 0x80: fluid_synth_noteoff(synth_, channel, e.data1); break;
    case 0x90: fluid_synth_noteon(synth_, channel, e.data1, e.data2); break;
    case 0xA0: fluid_synth_key_pressure(synth_, channel, e.data1, e.data2); break;
    case 0xB0: fluid_synth_cc(synth_, channel, e.data1, e.data2); break;
    case 0xC0: fluid_synth_program_change(synth_, channel, e.data1); break;
    case 0xD0: fluid_synth_channel_pressure(synth_, channel, e.data1); break;
    case 0xE0: fluid_synth_pitch_bend(synth_, channel, e.data1 | (e.data2 << 7)); break;
    default: break;
    }
}
