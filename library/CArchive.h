// CArchive: the little-endian byte writer and reader of the ".jgm" playlist file, with the
// string and count encodings that existing files use.
//
// A storing archive appends to its own buffer. A loading archive reads a byte buffer that
// the caller keeps alive; every read checks the bytes that are left, so a damaged file
// makes a read fail (and every later read with it) instead of reading past the end or
// allocating a length that the file merely claims.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

class CArchive {
public:
    // A storing archive.
    CArchive() = default;
    // A loading archive over `bytes`, which must outlive it.
    explicit CArchive(std::string_view bytes) : loading_(true), input_(bytes) {}
    // A temporary would be gone before the first read.
    explicit CArchive(std::string&&) = delete;

    bool IsStoring() const { return !loading_; }
    bool IsLoading() const { return loading_; }

    // Storing.
    void WriteByte(std::uint8_t value);
    void WriteUInt16(std::uint16_t value);
    void WriteUInt32(std::uint32_t value);
    void WriteInt32(std::int32_t value);
    // Length prefix: one byte below 255; FF + 16 bits up to 65533; FF FF FF + 32 bits.
    void WriteString(std::string_view text);
    // 16 bits below 65535; FF FF + 32 bits from there on.
    void WriteCount(std::uint32_t count);
    const std::string& Bytes() const { return output_; }
    std::string TakeBytes() { return std::move(output_); }

    // Loading: false once the input ends too early; the archive then stays failed.
    bool ReadByte(std::uint8_t& value);
    bool ReadUInt16(std::uint16_t& value);
    bool ReadUInt32(std::uint32_t& value);
    bool ReadInt32(std::int32_t& value);
    bool ReadString(std::string& text);
    bool ReadCount(std::uint32_t& count);

    std::size_t Remaining() const { return input_.size() - position_; }
    bool Failed() const { return failed_; }

private:
    bool Take(std::size_t n, const unsigned char*& data);

    bool loading_ = false;
    bool failed_ = false;
    std::string output_;
    std::string_view input_;
    std::size_t position_ = 0;
};
