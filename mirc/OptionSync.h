// The option sync: the program's mIRC-related options written as mIRC variables into the
// command batch for the companion script, and the start-up hand-shake that sends it first.
#pragma once

#include <string>
#include <vector>

class CJinglorSettings;
class CMircChannel;

// The lines of the option batch for `service` from a program of `version`, without their
// line ends.
std::vector<std::string> FormatOptionBatch(const CJinglorSettings& settings,
                                           const std::string& service, const std::string& version);

// Writes the option batch (with the channel's program version) fresh and hands it to `service` with
// "/jg_DDEevent". False (after its message box) when the batch cannot be opened; nothing is handed
// over then.
bool UpdateOptions(CMircChannel& channel, const CJinglorSettings& settings,
                   const std::string& service);

// What the main window says to mIRC once it has started: the options, then "/jg_DDEstartup",
// both to the mIRC service name (nothing goes out while there is none).
void SendStartupHandshake(CMircChannel& channel, const CJinglorSettings& settings);
