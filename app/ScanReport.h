// ScanReport: what a scan that found nothing tells the user.
#pragma once

#include <string>
#include <vector>

// "No new files were found." followed by the folders that were searched (the first few of
// a long list, and how many more) and the kinds of files that were ticked, so a user whose
// music is elsewhere, or of another kind, sees why.
std::string NothingFoundMessage(const std::vector<std::string>& folders, const int flags[4]);
