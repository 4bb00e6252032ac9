// CMciSequencer: parsing and carrying out MCI command strings for the sequencer device.
//
// Behaviour kept from MCI: a notice goes only to a command that asked with "notify" and was
// given a callback; a notify-play that a stop or close ends is "aborted"; one that a new
// notify-play on the same device, or the opening or playing of another file (the synthesizer
// plays one file at a time), replaces is "superseded". Simplifications: the only time format
// is milliseconds, "play" starts from the beginning unless the file already plays, and
// "play ... wait" is refused because it would block the user interface.
#include "platform/sequencer/CMciSequencer.h"

#include <QMetaObject>

#include <sys/stat.h>

namespace {

// Splits a command string into words, picks the verb and carries it out on a table of open files
// keyed by lowercase alias. Opening loads the whole file first; playing hands its events to the
// one device, so at most one file plays, and playingAlias_ names it. Stop, close and a change of
// file go through EndPlay, which settles the notice still owed. Notices and the device's end
// callback are queued on the event loop, so a command returns before the handler hears of it.
// generation_ tells the end of the current play from that of an earlier one.
std::string Lower(std::string text)
{
    // Changes A to Z alone, whatever the locale, so the bytes of a UTF-8 name pass through and
    // accented letters in an alias must match exactly.
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return text;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Splits a command into words; a word in double quotes may hold blanks.
int Tokenize(const std::string& command, std::vector<std::string>& words)
{
    std::size_t i = 0;
    const std::size_t n = command.size();
    while (i < n) {
        while (i < n && IsBlank(command[i])) ++i;
        if (i >= n) break;
        // A quote counts only at the start of a word: a"b c" becomes the two words a"b and c".
        // There is no escape character; the next quote ends the word.
        if (command[i] == '"') {
            const std::size_t close = command.find('"', i + 1);
            if (close == std::string::npos) return CMciSequencer::kErrNoClosingQuote;
            // The quotes are dropped. An empty pair gives an empty word, which is how open ""
            // comes to be refused for want of a filename.
            words.push_back(command.substr(i + 1, close - i - 1));
            i = close + 1;
            if (i < n && !IsBlank(command[i])) return CMciSequencer::kErrExtraCharacters;
        } else {
            const std::size_t start = i;
            while (i < n && !IsBlank(command[i])) ++i;
            words.push_back(command.substr(start, i - start));
        }
    }
    return 0;
}

// Takes the flags every command may carry out of its arguments.
void TakeFlags(std::vector<std::string>& args, bool& notify, bool& wait)
{
    // The flags may stand anywhere and in any letter case. The other words keep their order and
    // spelling, which a file path needs.
    notify = wait = false;
    std::vector<std::string> rest;
    for (const std::string& word : args) {
        const std::string lower = Lower(word);
        if (lower == "notify") notify = true;
        else if (lower == "wait") wait = true;
        else rest.push_back(word);
    }
    args.swap(rest);
}

struct SErrorText {
    int code;
    const char* text;
};

constexpr SErrorText kErrorTexts[] = {
    {CMciSequencer::kErrUnrecognizedKeyword,
     "The driver cannot recognize the specified command parameter."},
    {CMciSequencer::kErrUnrecognizedCommand, "The driver cannot recognize the specified command."},
    {CMciSequencer::kErrInvalidDeviceName,
     "The specified device is not open or is not recognized by MCI."},
    {CMciSequencer::kErrMissingCommandString, "No command was specified."},
    {CMciSequencer::kErrParamOverflow,
     "The output string was too large to fit in the return buffer. Increase the size of the "
     "buffer."},
    {CMciSequencer::kErrMissingParameter,
     "The specified command requires a parameter. Please supply one."},
    {CMciSequencer::kErrUnsupportedFunction,
     "The MCI device you are using does not support the specified command."},
    {CMciSequencer::kErrFileNotFound,
     "The specified file cannot be found. Make sure the path and filename are correct."},
    {CMciSequencer::kErrDuplicateAlias,
     "The specified alias is already being used in this application. Use a unique alias."},
    {CMciSequencer::kErrBadTimeFormat, "The specified time format is invalid for this device."},
    {CMciSequencer::kErrNoClosingQuote, "A closing quotation mark is missing."},
    {CMciSequencer::kErrInvalidFile,
     "The specified file cannot be played on the specified MCI device. The file may be "
     "corrupt, or not in the correct format."},
    {CMciSequencer::kErrFilenameRequired, "A valid filename must be specified."},
    {CMciSequencer::kErrExtraCharacters,
     "Cannot specify extra characters after a string enclosed in quotation marks."},
    {CMciSequencer::kErrFileRead,
     "A problem occurred in reading the specified file. Make sure the file is still present, "
     "or check your disk or network connection."},
};

}  // namespace

CMciSequencer::CMciSequencer(CSequencerDevice::EOutput output, QObject* parent)
    : QObject(parent), device_(output)
{
    releaseAudio_.setSingleShot(true);
    releaseAudio_.setInterval(kReleaseAudioMs);
    connect(&releaseAudio_, &QTimer::timeout, this, [this] {
        // Asked again when the time is up, because a file may have been opened since the last one
        // was closed, and opening does not stop this timer.
        if (files_.empty()) device_.ReleaseAudio();
    });
}

CMciSequencer::~CMciSequencer()
{
    // Join the timing thread before anything it could call back into goes away.
    device_.Stop();
}

void CMciSequencer::SetNotifyHandler(std::function<void(EMciNotify)> handler)
{
    handler_ = std::move(handler);
}

std::string CMciSequencer::GetErrorString(int code, std::size_t maxChars)
{
    std::string text = "Unknown MCI error.";
    for (const SErrorText& entry : kErrorTexts)
        if (entry.code == code) text = entry.text;
    // Zero must leave here, or maxChars - 1 below would wrap round to a huge number.
    if (maxChars == 0) return {};
    // The size counts a closing null, as for a C buffer: 8 leaves at most 7 characters, so the
    // default text becomes "Unknown".
    if (text.size() > maxChars - 1) text.resize(maxChars - 1);
    return text;
}

// Returns 0 or an error code; the text is emptied first, so a failed command leaves no old answer
// in it. The notify argument tells whether the caller can receive notices, and the command must
// also hold the word "notify" before one is sent.
int CMciSequencer::SendString(const std::string& command, std::string* returnText,
                              std::size_t returnSize, bool notify)
{
    if (returnText) returnText->clear();
    std::vector<std::string> words;
    if (int error = Tokenize(command, words)) return error;
    if (words.empty()) return kErrMissingCommandString;
    const std::string verb = Lower(words[0]);
    TArgs args(words.begin() + 1, words.end());

    // Handled before the alias is looked up, because its first argument is a path and not the name
    // of an open file.
    if (verb == "open") return Open(args, notify);
    if (verb != "play" && verb != "stop" && verb != "close" && verb != "set" && verb != "status")
        return kErrUnrecognizedCommand;
    if (args.empty()) return kErrInvalidDeviceName;
    const std::string alias = Lower(args[0]);
    args.erase(args.begin());
    // Close does its own lookup, since "all" need not be the alias of an open file.
    if (verb == "close") return Close(alias, args, notify);
    SOpenFile* file = Find(alias);
    if (!file) return kErrInvalidDeviceName;
    if (verb == "play") return Play(*file, args, notify);
    if (verb == "stop") return Stop(*file, args, notify);
    if (verb == "set") return Set(*file, args, notify);

    std::string answer;
    if (int error = Status(*file, args, answer)) return error;
    if (returnText) {
        // Room for a closing null is counted too: "milliseconds" has 12 letters and needs a
        // returnSize of 13. Without a returnText the size is not checked.
        if (answer.size() + 1 > returnSize) return kErrParamOverflow;
        *returnText = answer;
    }
    return 0;
}

// Expects a lowercase alias and returns null when nothing is open under it. OpenPath stores no
// empty alias, so looking up an empty playingAlias_ gives null, which the callers read as "nothing
// plays". The pointer is good until the entry is erased.
CMciSequencer::SOpenFile* CMciSequencer::Find(const std::string& alias)
{
    auto it = files_.find(alias);
    return it == files_.end() ? nullptr : &it->second;
}

int CMciSequencer::Open(const TArgs& words, bool notify)
{
    TArgs args = words;
    bool notifyFlag = false;
    bool wait = false;
    TakeFlags(args, notifyFlag, wait);
    if (args.empty()) return kErrFilenameRequired;
    const std::string path = args[0];
    std::string alias;
    // Reads the options after the path: "open a.mid type sequencer alias m" opens a.mid as m. A
    // repeated alias replaces the one before it, and "shareable" is accepted without effect.
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string key = Lower(args[i]);
        if (key == "alias" || key == "type") {
            if (i + 1 >= args.size()) return kErrMissingParameter;
            const std::string value = Lower(args[++i]);
            if (key == "alias") alias = value;
            else if (value != "sequencer") return kErrInvalidDeviceName;
        } else if (key != "shareable") {
            return kErrUnrecognizedKeyword;
        }
    }
    return OpenPath(path, alias, notifyFlag, notify);
}

// Takes the path as it is, without splitting it into words, so blanks and quotes in it need no
// care. No notice is sent for the opening itself, whatever notify says.
int CMciSequencer::OpenFile(const std::string& path, const std::string& alias, bool notify)
{
    return OpenPath(path, Lower(alias), false, notify);
}

int CMciSequencer::OpenPath(const std::string& path, std::string alias, bool notifyFlag,
                            bool notify)
{
    if (path.empty()) return kErrFilenameRequired;
    // Without an alias the file answers to its path in lowercase: Song.MID is then played with
    // "play song.mid".
    if (alias.empty()) alias = Lower(path);
    if (Find(alias)) return kErrDuplicateAlias;

    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return kErrFileNotFound;
    // Refuses folders, pipes and devices before Load tries to read them.
    if (!S_ISREG(info.st_mode)) return kErrInvalidFile;
    CMidiFile midi;
    if (!midi.Load(path))
        return midi.Error() == EMidiError::ReadFailed ? kErrFileRead : kErrInvalidFile;

    // The synthesizer plays one file at a time: a notify-play of another file gives way.
    if (SOpenFile* current = Find(playingAlias_)) EndPlay(*current, EMciNotify::Superseded);

    // The entry is made only now, after every check has passed, so a failed open neither leaves a
    // half-filled entry nor disturbs the file that is playing.
    SOpenFile& file = files_[alias];
    file.path = path;
    file.lengthUs = midi.LengthUs();
    file.events = std::make_shared<const std::vector<SMidiEvent>>(midi.Events());
    if (notifyFlag && notify) Post(EMciNotify::Successful);
    return 0;
}

int CMciSequencer::Play(SOpenFile& file, const TArgs& words, bool notify)
{
    TArgs args = words;
    bool notifyFlag = false;
    bool wait = false;
    TakeFlags(args, notifyFlag, wait);
    if (!args.empty()) return kErrUnrecognizedKeyword;
    // Refused before any state changes, so a play in progress goes on.
    if (wait) return kErrUnsupportedFunction;

    if (file.playing) {
        // Already playing: it goes on; only the notice it will send changes hands.
        if (file.notifyPending && notifyFlag) Post(EMciNotify::Superseded);
        // A play without the flag leaves an earlier notice pending. With the flag but no callback,
        // the earlier one has been superseded and none takes its place.
        if (notifyFlag) file.notifyPending = notify;
        return 0;
    }
    // Needed although OpenPath ends a play as well: with a and b both open, "play a" and then
    // "play b" comes here with a still running.
    if (SOpenFile* other = Find(playingAlias_)) EndPlay(*other, EMciNotify::Superseded);

    releaseAudio_.stop();
    // The callback carries the number of its own play. If this play is 5, ending it makes the
    // number 6 and the next play is 7, so a late end from 5 cannot mark the new play as finished.
    // The queued call brings the report to this object's thread before it touches any state.
    const std::uint64_t generation = ++generation_;
    device_.Play(file.events, file.lengthUs, [this, generation] {
        QMetaObject::invokeMethod(
            this, [this, generation] { OnDeviceEnd(generation); }, Qt::QueuedConnection);
    });
    file.playing = true;
    file.notifyPending = notifyFlag && notify;
    file.started = std::chrono::steady_clock::now();
    // The method is given the entry but not its alias, so the key is found by comparing addresses.
    for (const auto& [alias, open] : files_)
        if (&open == &file) playingAlias_ = alias;
    return 0;
}

int CMciSequencer::Stop(SOpenFile& file, const TArgs& words, bool notify)
{
    TArgs args = words;
    bool notifyFlag = false;
    bool wait = false;
    TakeFlags(args, notifyFlag, wait);
    if (!args.empty()) return kErrUnrecognizedKeyword;
    // For a file that is not playing this does nothing, and the stop still succeeds. An "aborted"
    // for the play is queued ahead of the stop's own "successful".
    EndPlay(file, EMciNotify::Aborted);
    if (notifyFlag && notify) Post(EMciNotify::Successful);
    return 0;
}

int CMciSequencer::Close(const std::string& alias, const TArgs& words, bool notify)
{
    TArgs args = words;
    bool notifyFlag = false;
    bool wait = false;
    TakeFlags(args, notifyFlag, wait);
    if (!args.empty()) return kErrUnrecognizedKeyword;
    // Succeeds even when nothing is open, where an unknown alias is an error.
    if (alias == "all") {
        for (auto& [name, file] : files_) EndPlay(file, EMciNotify::Aborted);
        files_.clear();
    } else {
        SOpenFile* file = Find(alias);
        if (!file) return kErrInvalidDeviceName;
        // Must come before the erase: it works on the entry, stops the device and clears
        // playingAlias_.
        EndPlay(*file, EMciNotify::Aborted);
        files_.erase(alias);
    }
    // The audio is let go after a delay and not at once, so closing one file and soon opening the
    // next keeps it.
    if (files_.empty()) releaseAudio_.start();
    if (notifyFlag && notify) Post(EMciNotify::Successful);
    return 0;
}

// Checks the words and changes nothing, since milliseconds are the one format there is.
int CMciSequencer::Set(SOpenFile&, const TArgs& words, bool notify)
{
    TArgs args = words;
    bool notifyFlag = false;
    bool wait = false;
    TakeFlags(args, notifyFlag, wait);
    if (args.empty()) return kErrMissingParameter;
    // "set m time" is an unrecognized keyword, while "set m time format" passes here and fails
    // below for its missing value.
    if (args.size() < 2 || Lower(args[0]) != "time" || Lower(args[1]) != "format")
        return kErrUnrecognizedKeyword;
    if (args.size() < 3) return kErrMissingParameter;
    const std::string format = Lower(args[2]);
    if (format != "milliseconds" && format != "ms") return kErrBadTimeFormat;
    if (args.size() > 3) return kErrUnrecognizedKeyword;
    if (notifyFlag && notify) Post(EMciNotify::Successful);
    return 0;
}

int CMciSequencer::Status(SOpenFile& file, const TArgs& words, std::string& answer)
{
    TArgs args = words;
    bool notifyFlag = false;
    bool wait = false;
    // Both flags are accepted and dropped: the answer is ready on return, and a status command
    // sends no notice.
    TakeFlags(args, notifyFlag, wait);
    if (args.empty()) return kErrMissingParameter;
    std::string item;
    // Joins the words with single blanks, so "Time   Format" is compared as "time format".
    for (const std::string& word : args) item += (item.empty() ? "" : " ") + Lower(word);
    if (item == "length") {
        answer = std::to_string(file.lengthUs / 1000);
    } else if (item == "position") {
        std::uint64_t ms = 0;
        if (file.playing)
            ms = std::uint64_t(std::chrono::duration_cast<std::chrono::milliseconds>(
                                   std::chrono::steady_clock::now() - file.started)
                                   .count());
        // The position is time passed since the start, not asked of the device, and it runs on
        // until the end is reported. The limit holds it to the length: 61520 ms into a file of
        // 61500 ms answers 61500. A stopped file answers 0.
        answer = std::to_string(std::min(ms, file.lengthUs / 1000));
    } else if (item == "mode") {
        answer = file.playing ? "playing" : "stopped";
    } else if (item == "ready") {
        answer = "true";
    } else if (item == "time format") {
        answer = "milliseconds";
    } else {
        return kErrUnrecognizedKeyword;
    }
    return 0;
}

// Ends the play of this file, if it has one, and sends the given notice if one is still owed.
// Clearing notifyPending first means a play is answered once, so calling this again on the same
// file is harmless.
void CMciSequencer::EndPlay(SOpenFile& file, EMciNotify notice)
{
    if (file.playing) {
        ++generation_;
        device_.Stop();
        file.playing = false;
        playingAlias_.clear();
    }
    if (file.notifyPending) {
        file.notifyPending = false;
        Post(notice);
    }
}

// Queues the notice, so several arrive in the order they were posted. The handler is looked up on
// delivery: one set in the meantime receives it, and with none it is dropped. Qt discards what is
// still queued when this object is destroyed.
void CMciSequencer::Post(EMciNotify notice)
{
    QMetaObject::invokeMethod(
        this,
        [this, notice] {
            if (handler_) handler_(notice);
        },
        Qt::QueuedConnection);
}

void CMciSequencer::OnDeviceEnd(std::uint64_t generation)
{
    if (generation != generation_) return;  // a play that was stopped in the meantime
    SOpenFile* file = Find(playingAlias_);
    playingAlias_.clear();
    if (!file) return;
    // The state is settled before the handler runs, because the handler may send a command that
    // starts another play or closes this file. The entry is not touched after that call.
    file->playing = false;
    if (file->notifyPending) {
        file->notifyPending = false;
        if (handler_) handler_(EMciNotify::Successful);
    }
}
