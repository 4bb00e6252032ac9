// CMediaLengthReader: libmpg123 for MP3, libopenmpt for MOD, S3M, XM and IT.
//
// Neither library is allowed to talk: a damaged file is simply one without a length.
#include "platform/media/CMediaLengthReader.h"

#include <libopenmpt/libopenmpt.h>
#include <mpg123.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr int kKindMod = 1;
constexpr int kKindMp3 = 2;

int WholeSeconds(double seconds)
{
    if (!std::isfinite(seconds) || seconds < 1.0 || seconds > 24.0 * 3600) return -1;
    return static_cast<int>(seconds);
}

struct SMpg123Closer {
    void operator()(mpg123_handle* handle) const
    {
        mpg123_close(handle);
        mpg123_delete(handle);
    }
};

struct SFileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

struct SModuleDestroyer {
    void operator()(openmpt_module* module) const { openmpt_module_destroy(module); }
};

}  // namespace

int CMediaLengthReader::ReadSeconds(const std::string& path, int kind)
{
    if (kind == kKindMp3) return ReadMp3Seconds(path);
    if (kind == kKindMod) return ReadModuleSeconds(path);
    return -1;
}

namespace {

// The whole file in memory: libmpg123's own reader asks the system for every frame, which
// made a scan of a 10 MB file fifty times slower than reading it.
struct SMemoryFile {
    std::vector<char> bytes;
    std::size_t at = 0;
};

mpg123_ssize_t MemoryRead(void* handle, void* buffer, size_t size)
{
    auto* file = static_cast<SMemoryFile*>(handle);
    const std::size_t n = std::min(size, file->bytes.size() - file->at);
    // An empty vector's data may be null, which memcpy must not be handed even for 0 bytes.
    if (n == 0) return 0;
    std::memcpy(buffer, file->bytes.data() + file->at, n);
    file->at += n;
    return static_cast<mpg123_ssize_t>(n);
}

off_t MemorySeek(void* handle, off_t offset, int whence)
{
    auto* file = static_cast<SMemoryFile*>(handle);
    const long long base = whence == SEEK_SET   ? 0
                           : whence == SEEK_CUR ? static_cast<long long>(file->at)
                                                : static_cast<long long>(file->bytes.size());
    const long long to = base + static_cast<long long>(offset);
    if (to < 0 || to > static_cast<long long>(file->bytes.size())) return -1;
    file->at = static_cast<std::size_t>(to);
    return static_cast<off_t>(to);
}

// The file's bytes, or false when it cannot be read or is larger than `limit`.
bool ReadWhole(const std::string& path, long long limit, std::vector<char>& bytes)
{
    std::unique_ptr<std::FILE, SFileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file) return false;
    if (std::fseek(file.get(), 0, SEEK_END) != 0) return false;
    const long size = std::ftell(file.get());
    if (size < 0 || size > limit) return false;
    std::rewind(file.get());
    bytes.resize(static_cast<std::size_t>(size));
    return std::fread(bytes.data(), 1, bytes.size(), file.get()) == bytes.size();
}

}  // namespace

int CMediaLengthReader::ReadMp3Seconds(const std::string& path)
{
#if MPG123_API_VERSION < 46
    // Older libraries must be initialised once; from API 46 on this does nothing.
    static const int initialised = mpg123_init();
    (void)initialised;
#endif
    // Declared first, so it outlives the decoder that reads it.
    SMemoryFile memory;
    if (!ReadWhole(path, kMaxMp3Bytes, memory.bytes) || memory.bytes.empty()) return -1;
    int error = MPG123_OK;
    std::unique_ptr<mpg123_handle, SMpg123Closer> handle(mpg123_new(nullptr, &error));
    if (!handle) return -1;
    mpg123_param(handle.get(), MPG123_ADD_FLAGS, MPG123_QUIET, 0.0);
    if (mpg123_replace_reader_handle(handle.get(), MemoryRead, MemorySeek, nullptr) != MPG123_OK ||
        mpg123_open_handle(handle.get(), &memory) != MPG123_OK)
        return -1;
    long rate = 0;
    int channels = 0;
    int encoding = 0;
    if (mpg123_getformat(handle.get(), &rate, &channels, &encoding) != MPG123_OK || rate <= 0)
        return -1;
    // A Xing or VBRI header (what marks a variable bit rate) gives the exact frame count, so
    // the length is known at once. Without one the length is an estimate from the first
    // frame's bit rate, wrong for a file whose rate varies: a scan of the frame headers (no
    // decoding) counts them.
    mpg123_frameinfo2 info{};
    if (mpg123_info2(handle.get(), &info) != MPG123_OK || info.vbr == MPG123_CBR) {
        if (mpg123_scan(handle.get()) != MPG123_OK) return -1;
    }
    const off_t samples = mpg123_length(handle.get());
    if (samples <= 0) return -1;
    return WholeSeconds(static_cast<double>(samples) / static_cast<double>(rate));
}

int CMediaLengthReader::ReadModuleSeconds(const std::string& path)
{
    std::vector<char> data;
    if (!ReadWhole(path, kMaxModuleBytes, data) || data.empty()) return -1;

    std::unique_ptr<openmpt_module, SModuleDestroyer> module(openmpt_module_create_from_memory2(
        data.data(), data.size(), openmpt_log_func_silent, nullptr, openmpt_error_func_ignore,
        nullptr, nullptr, nullptr, nullptr));
    if (!module) return -1;
    return WholeSeconds(openmpt_module_get_duration_seconds(module.get()));
}
