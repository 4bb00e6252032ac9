// IMci: the MCI command-string interface to the MIDI sequencer device.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

// The completion notice posted to the notify window when a "play ... notify" ends.
enum class EMciNotify { Successful, Aborted, Superseded, Failure };

class IMci {
public:
    // "A closing quotation mark is missing."
    static constexpr int kErrorNoClosingQuote = 294;

    virtual ~IMci() = default;
    // Sends one command string ("open \"/x.mid\" alias sequencer wait", "status sequencer
    // length", ...). 0 on success, else an MCI error code. `returnText` (when given) receives
    // at most `returnSize` - 1 characters of the command's answer. `notify` stands for the
    // callback window: only with it set does a "notify" command post a completion notice.
    virtual int SendString(const std::string& command, std::string* returnText,
                           std::size_t returnSize, bool notify) = 0;
    // "open <path> alias <alias> wait" with the path handed over as it is, not inside a
    // command string: a command string cannot quote a name holding a double quote, and
    // Linux file names may hold one (say "hi".mid). The default puts a name that can be
    // quoted into the command string and refuses any other.
    virtual int OpenFile(const std::string& path, const std::string& alias, bool notify)
    {
        if (path.find_first_of("\"\r\n") != std::string::npos) return kErrorNoClosingQuote;
        return SendString("open \"" + path + "\" alias " + alias + " wait", nullptr, 0, notify);
    }
    // The text of an error code, at most `maxChars` - 1 characters.
    virtual std::string GetErrorString(int code, std::size_t maxChars) = 0;
    // Where completion notices go; called on the UI thread, never from inside SendString.
    virtual void SetNotifyHandler(std::function<void(EMciNotify)> handler) = 0;
};
