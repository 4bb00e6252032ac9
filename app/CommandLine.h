// The readings of the program's command line: the program directory, the mIRC service name,
// the automation switch, and how the Linux command line is put together in the first place.
//
// Everything here works on the command-line text alone. What only the disk can tell (whether
// a candidate path names the program itself, whether a folder can be written) comes in
// through callbacks, so the same walk serves Windows-style lines and Linux paths in tests.
#pragma once

#include <functional>
#include <string>
#include <vector>

using FPathTest = std::function<bool(const std::string& path)>;

// The program's own path as it was started: argv[0] made absolute against `cwd` (symbolic
// links kept, "." and ".." folded lexically), or, for a bare name, the first folder of the
// PATH list `pathList` where `isExecutable` holds. Empty when nothing fits.
std::string ProgramPathAsStarted(const std::string& argv0, const std::string& cwd,
                                 const std::string& pathList, const FPathTest& isExecutable);

// The program's path followed by its arguments, joined by single blanks.
std::string BuildCommandLine(const std::string& programPath, const std::vector<std::string>& args);

// The folder of the program's own file, with its trailing separator, or empty when no word
// sequence of the line names the program. A candidate names it when its extension is ".exe"
// (any case) or when `namesProgram` says so; `namesProgram` may be empty.
std::string ProgramDirectoryFromCommandLine(const std::string& commandLine,
                                            const FPathTest& namesProgram);

// The text after the last blank of the command line; empty when the line has no blank.
std::string LastWordOfCommandLine(const std::string& commandLine);

// True when a word of the line is an embedding or automation switch ("/Embedding",
// "-Embedding", "/Automation", "-Automation", any case): the automation system started us.
bool HasAutomationSwitch(const std::string& commandLine);

struct SCommandLineInfo {
    std::string programDirectory;  // empty: files are looked up in the current directory
    std::string mircServiceName;   // empty: none given
    bool automation = false;       // started by the automation system
};

// Both readings of the command line. The service name is the last word, except that a line
// that holds nothing after the program's own path names no service (a path with blanks is not
// an argument), and an automation switch is never taken for a service name.
SCommandLineInfo ParseCommandLine(const std::string& commandLine, const FPathTest& namesProgram);

// The program directory actually used: `derived` when `canWrite` says it can be written, else
// `dataHome` + "/jinglor/" (the per-user data folder of a system-wide install). An empty
// `derived` (the current directory) is kept as it is.
std::string ChooseProgramDirectory(const std::string& derived, const FPathTest& canWrite,
                                   const std::string& dataHome);
