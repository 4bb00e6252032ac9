// The switches a user types to learn about the program rather than to run it: --version and
// --help, answered on standard output before any window or service is set up.
#pragma once

#include <string>
#include <vector>

enum class EInfoSwitch { None, Version, Help };

// The switch that the first argument names, if any. Anything else (a service name, the
// automation switch) starts the program.
EInfoSwitch InfoSwitchOf(const std::vector<std::string>& args);

// "Jinglor 98 v7.17 (build 071)" and a line end.
std::string VersionText();

// The command line in brief, for a terminal.
std::string HelpText();
