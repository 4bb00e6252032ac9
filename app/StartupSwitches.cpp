// The --version and --help switches.
#include "app/StartupSwitches.h"

#include "app/Version.h"

// Only the first argument is looked at, and it must match exactly: {"mIRC", "--help"} gives None.
// The caller passes the arguments without the program's own name, or no switch would be
// recognised.
EInfoSwitch InfoSwitchOf(const std::vector<std::string>& args)
{
    if (args.empty()) return EInfoSwitch::None;
    // No DDE service is called "--version": an IRC client's service name is a word.
    const std::string& first = args.front();
    if (first == "--version") return EInfoSwitch::Version;
    if (first == "--help" || first == "-h") return EInfoSwitch::Help;
    return EInfoSwitch::None;
}

std::string VersionText()
{
    // The leading std::string makes each + a concatenation; the version constants are plain char
    // pointers and cannot be added to a literal.
    return std::string("Jinglor 98 v") + kJinglorVersion + " (build " + kJinglorBuild + ")\n";
}

std::string HelpText()
{
    return "usage: jinglor [SERVICE]\n"
           "       jinglor --version | --help\n"
           "\n"
           "Starts the jukebox. SERVICE is the DDE service name of the IRC client's companion\n"
           "(the WeeChat companion's is mIRC); Jinglor sends its command lines there.\n"
           "The settings and the Queue are kept beside the program, or in\n"
           "$XDG_DATA_HOME/jinglor/ for an installed copy. See jinglor(1) and jinglor-dde(1).\n";
}
