// CMediaLengthReader: the play length of an MP3 or a module, read from the file itself.
#pragma once

#include <string>

class CMediaLengthReader {
public:
    // A module larger than this is not read into memory for its length.
    static constexpr long long kMaxModuleBytes = 64LL * 1024 * 1024;
    // An MP3 is read whole for its scan; a larger one (hours of sound) is given no length.
    static constexpr long long kMaxMp3Bytes = 256LL * 1024 * 1024;

    // The length in whole seconds (truncated, as the sequencer's is), or -1 when the file is
    // no MP3 (kind 2) or module (kind 1) these libraries can read, or too short to count.
    static int ReadSeconds(const std::string& path, int kind);
    static int ReadMp3Seconds(const std::string& path);
    static int ReadModuleSeconds(const std::string& path);
};
