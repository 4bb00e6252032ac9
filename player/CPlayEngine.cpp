// CPlayEngine: MIDI on the sequencer device, other kinds through external player programs.
#include "player/CPlayEngine.h"

#include "library/MediaKinds.h"
#include "platform/IFileSystem.h"
#include "platform/IMci.h"
#include "platform/IProcessControl.h"
#include "platform/IPrompter.h"
#include "player/CJinglorSettings.h"
#include "player/CTrackedPlayer.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr std::size_t kErrorTextSize = 256;
constexpr std::size_t kLengthAnswerSize = 50;

template <typename... Args> std::string Format(const char* format, Args... args)
{
    int n = std::snprintf(nullptr, 0, format, args...);
    if (n <= 0) return std::string();
    std::vector<char> buffer(static_cast<std::size_t>(n) + 1);
    std::snprintf(buffer.data(), buffer.size(), format, args...);
    return std::string(buffer.data(), static_cast<std::size_t>(n));
}

}  // namespace

CPlayEngine::CPlayEngine(IMci& mci, IProcessControl& processes, IPlayerQuery& playerQuery,
                         IPrompter& prompter, CTrackedPlayer& tracked)
    : mci_(mci), processes_(processes), playerQuery_(playerQuery), prompter_(prompter),
      boxes_(&prompter), tracked_(tracked)
{
}

std::string CPlayEngine::KindName(int kind)
{
    switch (kind) {
    case KIND_MIDI: return "a MIDI";
    case KIND_MOD: return "a MOD";
    case KIND_MP3: return "an MP3";
    case KIND_RA: return "a RealAudio";
    default: return std::string();
    }
}

bool CPlayEngine::Play(const CSongFile& song, const CJinglorSettings& settings)
{
    return Start(song, settings, prompter_);
}

bool CPlayEngine::Start(const CSongFile& song, const CJinglorSettings& settings, IPrompter& boxes)
{
    boxes_ = &boxes;
    const bool started = PlayFile(song, settings);
    boxes_ = &prompter_;
    return started;
}

bool CPlayEngine::PlayFile(const CSongFile& song, const CJinglorSettings& settings)
{
    lastError_.clear();
    CSongFile located = song;
    const int kind = GetMediaKind(located.Filename());
    std::string path = located.GetPath(settings, false);
    // The list holds lower-case names; the sequencer and the players need the name on disk.
    const IFileSystem* fs = settings.GetPlatform().fs;
    if (fs != nullptr && !path.empty()) {
        std::string real = fs->Resolve(path);
        if (!real.empty()) path = std::move(real);
    }

    if (kind == KIND_MIDI) return PlayMidi(located, path);
    if (kind < KIND_MOD || kind > KIND_RA) return false;

    const std::string& player = settings.Players[kind];
    if (player.empty()) {
        // The song that plays now goes on: nothing has been stopped yet.
        Fail(Format("ERROR: Jinglor is unable to play %s.\nYou must assign %s player "
                    "in the Options Dialog before you can play files of this type.",
                    located.GetFilename().c_str(), KindName(kind).c_str()));
        return false;
    }

    Stop();
    if (path.empty()) {
        Fail("Unable to locate " + located.GetFilename());
        return false;
    }
    const long pid = LaunchPlayer(player, path);
    tracked_.Set(pid);
    pid_ = pid;
    if (pid == CTrackedPlayer::kNone) return false;

    midi_ = false;
    active_ = true;
    current_ = located;
    // Read once the player runs, so the song starts no later for it. Only a length found
    // replaces the playlist's, as the sequencer's does for MIDI.
    const int seconds = playerQuery_.FileLength(path, kind);
    if (seconds > 0) current_.SetLength(seconds);
    return true;
}

bool CPlayEngine::PlayMidi(const CSongFile& song, const std::string& path)
{
    Stop();
    if (path.empty()) {
        Fail("Unable to locate " + song.GetFilename());
        return false;
    }
    const std::string quoted = "\"" + path + "\"";

    // The path goes to the sequencer as it is, never inside a command string, so a name
    // with a double quote in it plays and cannot add words to the command.
    if (!CheckOrFail(mci_.OpenFile(path, "sequencer", notify_),
                     "Error %d occurred while opening %s:\n%s", quoted))
        return false;
    if (!SendOrFail("play sequencer notify", "Error %d occurred while attempting to play %s:\n%s",
                    quoted))
        return false;

    // Play has begun; what these two answer changes nothing but the length we learn.
    mci_.SendString("set sequencer time format milliseconds", nullptr, 0, false);
    std::string answer;
    mci_.SendString("status sequencer length", &answer, kLengthAnswerSize, false);
    const long ms = std::strtol(answer.c_str(), nullptr, 10);

    midi_ = true;
    active_ = true;
    current_ = song;
    current_.SetLength(static_cast<int>(ms / 1000));
    return true;
}

bool CPlayEngine::SendOrFail(const std::string& command, const char* format,
                             const std::string& quoted)
{
    return CheckOrFail(mci_.SendString(command, nullptr, 0, notify_), format, quoted);
}

bool CPlayEngine::CheckOrFail(int code, const char* format, const std::string& quoted)
{
    if (code == 0) return true;
    const std::string text = mci_.GetErrorString(code, kErrorTextSize);
    mci_.SendString("close sequencer", nullptr, 0, false);
    Fail(Format(format, code, quoted.c_str(), text.c_str()));
    return false;
}

void CPlayEngine::Stop()
{
    if (!active_) return;
    active_ = false;
    if (midi_) {
        mci_.SendString("stop sequencer", nullptr, 0, false);
        mci_.SendString("close sequencer", nullptr, 0, false);
        return;
    }
    if (!tracked_.IsTracked()) return;
    // The player is asked to close its windows; the process itself is never killed.
    processes_.RequestClose(tracked_.Get());
    tracked_.Forget();
}

long CPlayEngine::LaunchPlayer(const std::string& program, const std::string& file)
{
    // An argument vector, not a command line: spaces in either path cannot split it, so the
    // short (8.3) names the command line once needed have no counterpart here.
    long errorCode = 0;
    const long pid = processes_.Launch(program, file, errorCode);
    if (pid < 0) {
        Fail(Format("Error code %ld occurred trying to start %s", errorCode, program.c_str()));
        return CTrackedPlayer::kNone;
    }
    return pid;
}

void CPlayEngine::Fail(const std::string& text)
{
    lastError_ = text;
    boxes_->Error(text);
}

bool CPlayEngine::HasPlayerEnded()
{
    if (!active_ || midi_ || pid_ == CTrackedPlayer::kNone) return false;
    return processes_.HasEnded(pid_);
}

SPlayerReport CPlayEngine::QueryWinamp()
{
    SPlayerReport report;
    int length = 0;
    int position = 0;
    if (!playerQuery_.Query(tracked_.Get(), length, position)) return report;
    if (length <= 0) return report;
    report.lengthSeconds = length;
    report.positionMs = position;
    return report;
}
