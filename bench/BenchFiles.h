// BenchFiles: the bare baseline of benchmarks that read a file: its bytes into memory, as
// plainly as the standard library reads them.
#pragma once

#include <cstddef>
#include <fstream>
#include <string>
#include <vector>

inline std::vector<char> ReadWholeFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    in.seekg(0, std::ios::end);
    std::vector<char> bytes(std::size_t(in.tellg()));
    in.seekg(0, std::ios::beg);
    in.read(bytes.data(), std::streamsize(bytes.size()));
    return bytes;
}
