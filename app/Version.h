// The program's version, shown in the About box and reported to mIRC.
#pragma once

inline constexpr const char* kJinglorVersion = "7.17";
inline constexpr const char* kJinglorBuild = "071";
