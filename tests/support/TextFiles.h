// Whole files read and written byte for byte, for tests that set up a program folder on
// disk or look at what the program saved there.
#pragma once

#include <fstream>
#include <iterator>
#include <string>

// Writes `text` as the whole file (created or truncated); no line ends are changed.
inline void WriteText(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

// The file's bytes; empty when it cannot be read.
inline std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
