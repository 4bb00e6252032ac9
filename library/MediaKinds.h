// Media kinds, the file-name order and the text helpers every part of the program uses.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class IFileSystem;

inline constexpr int NO_KIND = 9999;

enum EMediaKind { KIND_MIDI = 0, KIND_MOD = 1, KIND_MP3 = 2, KIND_RA = 3 };

std::string PathFileName(const std::string& path);
std::string PathDirectory(const std::string& path);
std::string PathExtension(const std::string& path);

int GetFileType(std::string_view name);
int GetMediaKind(std::string_view name);
// The media kind of a FileType (NO_KIND for NO_KIND): GetMediaKind without a second look at
// a name whose type is known.
int GetMediaKindOfType(int fileType);
// The tree folder label of a FileType ("MIDI Files"...), empty for NO_KIND.
std::string GetFileTypeLabel(int fileType);

int CompareFileNames(std::string_view a, std::string_view b);
// The same with `a`'s FileType already known: a bisection compares one name many times.
int CompareFileNamesOfType(int fileTypeA, std::string_view a, std::string_view b);

std::string FormatFileSize(std::int32_t bytes);
std::string GetFileSizeText(const IFileSystem* fs, const std::string& path);
std::string FormatTime(int seconds, bool longForm);

// Seeds the generator behind RandomIndex; the main window does it once from the clock.
void SeedRandom(unsigned seed);
int RandomIndex(int n);

// ASCII-only case folding, so UTF-8 names stay intact.
std::string ToLowerAscii(std::string text);
int CompareNoCase(std::string_view a, std::string_view b);
bool EqualsNoCase(std::string_view a, std::string_view b);

// White space as C's isspace knows it (blank, tab, CR, LF, VT, FF), and the text without it
// at both ends.
bool IsBlankChar(char c);
std::string TrimBlanks(const std::string& text);
// The text without blanks (spaces only) at both ends.
std::string TrimSpaces(const std::string& text);
