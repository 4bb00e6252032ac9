// The switches answered before start-up: which arguments are one, and what they print.
#include "app/StartupSwitches.h"

#include <gtest/gtest.h>

namespace {

struct SSwitchCase {
    std::vector<std::string> args;
    EInfoSwitch expected;
};

TEST(StartupSwitchesTest, OnlyTheFirstArgumentNamesASwitch)
{
    const SSwitchCase cases[] = {
        {{}, EInfoSwitch::None},
        {{"--version"}, EInfoSwitch::Version},
        {{"--help"}, EInfoSwitch::Help},
        {{"-h"}, EInfoSwitch::Help},
        {{"--version", "mIRC"}, EInfoSwitch::Version},
        // A service name or the automation switch starts the program, even when a later
        // word looks like a switch.
        {{"mIRC"}, EInfoSwitch::None},
        {{"-Embedding"}, EInfoSwitch::None},
        {{"mIRC", "--version"}, EInfoSwitch::None},
        {{"--VERSION"}, EInfoSwitch::None},
        {{"--versions"}, EInfoSwitch::None},
        {{""}, EInfoSwitch::None},
    };
    for (const SSwitchCase& c : cases) {
        std::string shown;
        for (const std::string& a : c.args) shown += "[" + a + "]";
        EXPECT_EQ(InfoSwitchOf(c.args), c.expected) << shown;
    }
}

TEST(StartupSwitchesTest, VersionAndHelpTexts)
{
    EXPECT_EQ(VersionText(), "Jinglor 98 v7.17 (build 071)\n");
    const std::string help = HelpText();
    EXPECT_EQ(help.rfind("usage: jinglor [SERVICE]\n", 0), 0u) << help;
    EXPECT_NE(help.find("jinglor-dde(1)"), std::string::npos) << help;
    EXPECT_EQ(help.back(), '\n');
}

}  // namespace
