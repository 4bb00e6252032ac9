// The command line: program directory, mIRC service name, automation switch, and the Linux
// command line built from the program's path as started.
#include "fakes/TempFolder.h"

#include "app/CommandLine.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

struct SLineCase {
    const char* line;
    const char* programPath;  // what names the program on Linux; null for Windows lines
    const char* directory;
    // An empty string means that the line names no service.
    const char* service;
    bool automation;
};

// In "C:\My Apps\jinglor.exe mIRC" the first word "C:\My" lacks the extension, so the path grows
// to the word ending in ".exe"; the directory is everything up to its last separator, and the last
// word after the path is the service. Where no path end is found, the directory stays empty but
// the service is still taken. The row started from "/nowhere/else" shows that the ".exe" rule also
// holds on a Linux line when the path test matches nothing.
constexpr SLineCase kLines[] = {
    // Windows lines: the path ends at the first word with the extension ".exe".
    {R"(C:\Apps\JG\jinglor.exe)", nullptr, R"(C:\Apps\JG\)", "", false},
    {R"(C:\Apps\JG\jinglor.exe mIRC)", nullptr, R"(C:\Apps\JG\)", "mIRC", false},
    {R"("C:\Apps\JG\jinglor.exe" mIRC)", nullptr, R"(C:\Apps\JG\)", "mIRC", false},
    {R"(C:\My Apps\jinglor.exe mIRC)", nullptr, R"(C:\My Apps\)", "mIRC", false},
    {R"("C:\My Apps\jinglor.exe" mIRC)", nullptr, R"(C:\My Apps\)", "mIRC", false},
    {R"(C:\APPS\JINGLOR.EXE mIRC)", nullptr, R"(C:\APPS\)", "mIRC", false},
    {R"(C:\Apps\JG\jinglor mIRC)", nullptr, "", "mIRC", false},
    {R"(C:\Apps\JG\jinglor.exe mIRC x)", nullptr, R"(C:\Apps\JG\)", "x", false},
    {R"(C:\My  Apps\jinglor.exe mIRC)", nullptr, R"(C:\My  Apps\)", "mIRC", false},
    {R"(  C:\Apps\jinglor.exe mIRC)", nullptr, R"(C:\Apps\)", "mIRC", false},
    // A path with a blank and nothing after it names no service.
    {R"(C:\My Apps\jinglor.exe)", nullptr, R"(C:\My Apps\)", "", false},
    {R"("C:\My Apps\jinglor.exe")", nullptr, R"(C:\My Apps\)", "", false},
    // Started by the automation system: the switch is no service name.
    {R"(C:\Apps\jinglor.exe /Automation)", nullptr, R"(C:\Apps\)", "", true},
    {R"(C:\Apps\jinglor.exe -embedding)", nullptr, R"(C:\Apps\)", "", true},
    {R"(C:\Apps\jinglor.exe -Embedding mIRC)", nullptr, R"(C:\Apps\)", "mIRC", true},
    // Linux lines: the path ends at the word sequence that names the program itself.
    {"/opt/jg/jinglor", "/opt/jg/jinglor", "/opt/jg/", "", false},
    {"/opt/jg/jinglor mIRC", "/opt/jg/jinglor", "/opt/jg/", "mIRC", false},
    {"/home/u/my jukebox/jinglor mIRC", "/home/u/my jukebox/jinglor", "/home/u/my jukebox/", "mIRC",
     false},
    {"/home/u/my jukebox/jinglor", "/home/u/my jukebox/jinglor", "/home/u/my jukebox/", "", false},
    {"/opt/jg/jinglor -Embedding", "/opt/jg/jinglor", "/opt/jg/", "", true},
    {"/opt/jg/jinglor.exe mIRC", "/nowhere/else", "/opt/jg/", "mIRC", false},
    {"/opt/jg/jinglor mIRC", "/other/jinglor", "", "mIRC", false},
};

TEST(CommandLine, ProgramDirectoryServiceNameAndSwitch)
{
    for (const SLineCase& c : kLines) {
        SCOPED_TRACE(c.line);
        // For the Windows rows the path test stays unset, so the parser must manage without one
        // and rely on the ".exe" rule.
        FPathTest namesProgram;
        if (c.programPath) {
            const std::string program = c.programPath;
            // The lambda holds its own copy of the path, because program goes out of scope before
            // namesProgram is used.
            namesProgram = [program](const std::string& candidate) { return candidate == program; };
        }
        const SCommandLineInfo info = ParseCommandLine(c.line, namesProgram);
        EXPECT_EQ(info.programDirectory, c.directory);
        EXPECT_EQ(info.mircServiceName, c.service);
        EXPECT_EQ(info.automation, c.automation);
        // The shorter function must agree with the full parse on every row.
        EXPECT_EQ(ProgramDirectoryFromCommandLine(c.line, namesProgram), c.directory);
    }
}

// This function looks only at blanks and knows nothing of paths. A line without a blank gives an
// empty text, not the whole line, and so does a line that ends in one.
TEST(CommandLine, LastWordIsTheTextAfterTheLastBlank)
{
    EXPECT_EQ(LastWordOfCommandLine(R"(C:\Apps\JG\jinglor.exe)"), "");
    EXPECT_EQ(LastWordOfCommandLine(R"(C:\Apps\JG\jinglor.exe mIRC)"), "mIRC");
    EXPECT_EQ(LastWordOfCommandLine(R"(jinglor.exe mIRC x)"), "x");
    // The path itself is cut here at its blank. ParseCommandLine reports no service for the same
    // line, so it has to find the end of the path before it takes a last word.
    EXPECT_EQ(LastWordOfCommandLine(R"(C:\My Apps\jinglor.exe)"), R"(Apps\jinglor.exe)");
    EXPECT_EQ(LastWordOfCommandLine("jinglor.exe mIRC "), "");
}

TEST(CommandLine, ProgramPathAsStartedIsAbsoluteWithLinksKept)
{
    // This test rejects every path, yet the names containing a slash below are still resolved:
    // they are joined to the current folder without asking whether the file exists.
    const auto never = [](const std::string&) { return false; };
    EXPECT_EQ(ProgramPathAsStarted("/opt/jg/jinglor", "/home/u", "", never), "/opt/jg/jinglor");
    EXPECT_EQ(ProgramPathAsStarted("./jinglor", "/home/u/jg", "", never), "/home/u/jg/jinglor");
    // The ".." is folded away in the result: "/home/u/x" and "../jg/jinglor" give
    // "/home/u/jg/jinglor".
    EXPECT_EQ(ProgramPathAsStarted("../jg/jinglor", "/home/u/x", "", never), "/home/u/jg/jinglor");
    EXPECT_EQ(ProgramPathAsStarted("bin/jinglor", "/home/u", "", never), "/home/u/bin/jinglor");
    EXPECT_EQ(ProgramPathAsStarted("", "/home/u", "/usr/bin", never), "");

    // A bare name is looked up along the search path, entry by entry. "/usr/bin/jinglor" is
    // rejected here and the second entry matches.
    const auto only = [](const std::string& p) { return p == "/home/u/.local/bin/jinglor"; };
    EXPECT_EQ(ProgramPathAsStarted("jinglor", "/tmp", "/usr/bin:/home/u/.local/bin:/opt", only),
              "/home/u/.local/bin/jinglor");
    // An empty entry, here between the two colons, stands for the current folder, as it does in a
    // Unix shell.
    const auto inCwd = [](const std::string& p) { return p == "/tmp/jinglor"; };
    EXPECT_EQ(ProgramPathAsStarted("jinglor", "/tmp", "/usr/bin::/opt", inCwd), "/tmp/jinglor");
    // A bare name found nowhere gives an empty path, not a guess in the current folder.
    EXPECT_EQ(ProgramPathAsStarted("jinglor", "/tmp", "/usr/bin", never), "");
}

TEST(CommandLine, ASymbolicLinkMakesItsOwnFolderTheProgramDirectory)
{
    namespace fs = std::filesystem;
    // The program and the link to it lie in different folders, so a resolved link would show up as
    // real.Dir() in the directory check below.
    CTempFolder real;
    CTempFolder profile;
    const std::string binary = real.Dir() + "jinglor";
    const std::string link = profile.Dir() + "jinglor";
    {
        // The file must exist before the lookup, since access() follows the link and fails on a
        // dangling one. The temporary stream closes, and so writes its text, at the end of this
        // statement.
        std::ofstream(binary) << "#!/bin/sh\n";
    }
    fs::create_symlink(binary, link);

    // Dir() ends in a separator, which is cut off here so that the search path holds the folder in
    // its usual form.
    const std::string started =
        ProgramPathAsStarted("jinglor", "/", profile.Dir().substr(0, profile.Dir().size() - 1),
                             [](const std::string& p) { return ::access(p.c_str(), F_OK) == 0; });
    ASSERT_EQ(started, link);
    const std::string line = BuildCommandLine(started, {"mIRC"});
    EXPECT_EQ(line, link + " mIRC");
    // The line built from the started path is parsed with that same path as the test, so building
    // and parsing must fit each other.
    const SCommandLineInfo info = ParseCommandLine(
        line, [&started](const std::string& candidate) { return candidate == started; });
    EXPECT_EQ(info.programDirectory, profile.Dir());
    EXPECT_EQ(info.mircServiceName, "mIRC");
}

TEST(CommandLine, ArgumentsAreJoinedBySingleBlanks)
{
    // Without arguments no blank is left at the end.
    EXPECT_EQ(BuildCommandLine("/opt/jg/jinglor", {}), "/opt/jg/jinglor");
    EXPECT_EQ(BuildCommandLine("/opt/jg/jinglor", {"-Embedding", "mIRC"}),
              "/opt/jg/jinglor -Embedding mIRC");
}

TEST(CommandLine, AProgramDirectoryThatCannotBeWrittenMovesToTheDataFolder)
{
    const auto writable = [](const std::string&) { return true; };
    const auto readOnly = [](const std::string&) { return false; };
    EXPECT_EQ(ChooseProgramDirectory("/home/u/jg/", writable, "/home/u/.local/share"),
              "/home/u/jg/");
    EXPECT_EQ(ChooseProgramDirectory("/usr/lib/jinglor/", readOnly, "/home/u/.local/share"),
              "/home/u/.local/share/jinglor/");
    // A data folder with or without its closing separator gives a result with single separators:
    // "/data/" becomes "/data/jinglor/".
    EXPECT_EQ(ChooseProgramDirectory("/usr/lib/jinglor/", readOnly, "/data/"), "/data/jinglor/");
    // An unknown program directory stays empty and is not moved, although the test reports it as
    // not writable.
    EXPECT_EQ(ChooseProgramDirectory("", readOnly, "/home/u/.local/share"), "");
}

}  // namespace
