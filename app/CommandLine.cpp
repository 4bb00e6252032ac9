// The readings of the program's command line.
#include "app/CommandLine.h"

#include "library/MediaKinds.h"
#include "library/TextScan.h"

#include <filesystem>

namespace {

bool IsBlank(char c) { return c == ' '; }

void TrimTrailingBlanks(std::string& text)
{
    while (!text.empty() && IsBlank(text.back())) text.pop_back();
}

// Where the program's own path ends in the line, as the directory walk finds it: the
// candidate path, and whether one was found at all.
struct SProgramPath {
    std::string path;
    bool found = false;
    std::string rest;  // what follows the path
};

SProgramPath FindProgramPath(const std::string& commandLine, const FPathTest& namesProgram)
{
    SProgramPath result;
    std::string rest = commandLine;
    rest = TrimSpaces(rest);
    if (!rest.empty() && rest.front() == '"') rest.erase(0, 1);

    std::string candidate;
    while (!rest.empty()) {
        candidate += TakeWord(rest);
        if (!candidate.empty() && candidate.back() == '"') candidate.pop_back();
        TrimTrailingBlanks(rest);
        if (PathExtension(candidate) == ".exe" || (namesProgram && namesProgram(candidate))) {
            result.found = true;
            break;
        }
        candidate += ' ';
    }
    TrimTrailingBlanks(candidate);
    result.path = candidate;
    result.rest = rest;
    return result;
}

bool EqualsNoCaseAscii(const std::string& a, const char* b)
{
    return ToLowerAscii(a) == ToLowerAscii(b);
}

bool IsAutomationSwitch(const std::string& word)
{
    return EqualsNoCaseAscii(word, "/Embedding") || EqualsNoCaseAscii(word, "-Embedding") ||
           EqualsNoCaseAscii(word, "/Automation") || EqualsNoCaseAscii(word, "-Automation");
}

}  // namespace

std::string ProgramPathAsStarted(const std::string& argv0, const std::string& cwd,
                                 const std::string& pathList, const FPathTest& isExecutable)
{
    namespace fs = std::filesystem;
    if (argv0.empty()) return {};
    if (argv0.find('/') != std::string::npos) {
        fs::path p(argv0);
        if (p.is_relative()) p = fs::path(cwd) / p;
        return p.lexically_normal().string();
    }
    // A bare name was found through PATH, as the shell did; an empty entry means the
    // current directory.
    std::string rest = pathList;
    bool more = true;
    while (more) {
        const std::string::size_type colon = rest.find(':');
        std::string folder = rest.substr(0, colon);
        more = colon != std::string::npos;
        if (more) rest.erase(0, colon + 1);
        fs::path p = fs::path(folder.empty() ? cwd : folder) / argv0;
        if (p.is_relative()) p = fs::path(cwd) / p;
        const std::string candidate = p.lexically_normal().string();
        if (isExecutable && isExecutable(candidate)) return candidate;
    }
    return {};
}

std::string BuildCommandLine(const std::string& programPath, const std::vector<std::string>& args)
{
    std::string line = programPath;
    for (const std::string& arg : args) {
        line += ' ';
        line += arg;
    }
    return line;
}

std::string ProgramDirectoryFromCommandLine(const std::string& commandLine,
                                            const FPathTest& namesProgram)
{
    const SProgramPath program = FindProgramPath(commandLine, namesProgram);
    return program.found ? PathDirectory(program.path) : std::string();
}

std::string LastWordOfCommandLine(const std::string& commandLine)
{
    std::string text = commandLine;
    std::string::size_type blank;
    while ((blank = text.find(' ')) != std::string::npos) text.erase(0, blank + 1);
    return text != commandLine ? text : std::string();
}

bool HasAutomationSwitch(const std::string& commandLine)
{
    std::string rest = commandLine;
    while (!rest.empty())
        if (IsAutomationSwitch(TakeWord(rest))) return true;
    return false;
}

SCommandLineInfo ParseCommandLine(const std::string& commandLine, const FPathTest& namesProgram)
{
    SCommandLineInfo info;
    const SProgramPath program = FindProgramPath(commandLine, namesProgram);
    if (program.found) info.programDirectory = PathDirectory(program.path);
    info.automation = HasAutomationSwitch(commandLine);

    // A program path with a blank in it ("C:\My Apps\jinglor.exe") would otherwise hand its
    // last piece to the command channel as a service name, and an automation start would
    // name its own switch; neither is a DDE service of mIRC.
    const bool nothingAfterProgram = program.found && program.rest.empty();
    std::string name = LastWordOfCommandLine(commandLine);
    if (nothingAfterProgram || IsAutomationSwitch(name)) name.clear();
    info.mircServiceName = name;
    return info;
}

std::string ChooseProgramDirectory(const std::string& derived, const FPathTest& canWrite,
                                   const std::string& dataHome)
{
    if (derived.empty() || !canWrite || canWrite(derived)) return derived;
    std::string folder = dataHome;
    while (!folder.empty() && folder.back() == '/') folder.pop_back();
    return folder + "/jinglor/";
}
