// CArchive: the little-endian byte writer and reader of the ".jgm" playlist file.
#include "library/CArchive.h"

namespace {

// A length byte of FF announces a wider length after it, so the one-byte form ends at 254.
constexpr std::uint8_t kLongByte = 0xFF;
constexpr std::uint16_t kLongWord = 0xFFFF;

}  // namespace

void CArchive::WriteByte(std::uint8_t value) { output_.push_back(static_cast<char>(value)); }

// Low byte first: 0x1234 is stored as 34 12. The wider writers are built on this one and keep the
// same order.
void CArchive::WriteUInt16(std::uint16_t value)
{
    WriteByte(static_cast<std::uint8_t>(value & 0xFF));
    WriteByte(static_cast<std::uint8_t>(value >> 8));
}

void CArchive::WriteUInt32(std::uint32_t value)
{
    WriteUInt16(static_cast<std::uint16_t>(value & 0xFFFF));
    WriteUInt16(static_cast<std::uint16_t>(value >> 16));
}

// The cast keeps the bit pattern, so -1 is stored as FF FF FF FF and ReadInt32 turns it back.
void CArchive::WriteInt32(std::int32_t value) { WriteUInt32(static_cast<std::uint32_t>(value)); }

void CArchive::WriteString(std::string_view text)
{
    const std::size_t length = text.size();
    if (length < kLongByte) {
        WriteByte(static_cast<std::uint8_t>(length));
    } else if (length < 0xFFFE) {
        // A text of 300 bytes starts with FF 2C 01.
        WriteByte(kLongByte);
        WriteUInt16(static_cast<std::uint16_t>(length));
    } else {
        // From 65534 bytes on, the word FFFF marks a 32-bit length: 65534 itself gives FF FF FF FE
        // FF 00 00.
        WriteByte(kLongByte);
        WriteUInt16(kLongWord);
        WriteUInt32(static_cast<std::uint32_t>(length));
    }
    output_ += text;
}

void CArchive::WriteCount(std::uint32_t count)
{
    // 65535 cannot use the short form, because its word would be read as the marker.
    if (count < kLongWord) {
        WriteUInt16(static_cast<std::uint16_t>(count));
    } else {
        WriteUInt16(kLongWord);
        WriteUInt32(count);
    }
}

// Every read passes through here. On success `data` points into the caller's buffer, without a
// copy, and the position moves past the n bytes; on failure the position stays and the archive is
// marked failed.
bool CArchive::Take(std::size_t n, const unsigned char*& data)
{
    // Comparing n with what is left, instead of adding it to the position, cannot overflow for a
    // huge claimed length. A storing archive fails here too.
    if (failed_ || !loading_ || n > Remaining()) {
        failed_ = true;
        return false;
    }
    data = reinterpret_cast<const unsigned char*>(input_.data()) + position_;
    position_ += n;
    return true;
}

bool CArchive::ReadByte(std::uint8_t& value)
{
    const unsigned char* data = nullptr;
    if (!Take(1, data)) return false;
    value = data[0];
    return true;
}

bool CArchive::ReadUInt16(std::uint16_t& value)
{
    const unsigned char* data = nullptr;
    if (!Take(2, data)) return false;
    value = static_cast<std::uint16_t>(data[0] | (data[1] << 8));
    return true;
}

bool CArchive::ReadUInt32(std::uint32_t& value)
{
    const unsigned char* data = nullptr;
    if (!Take(4, data)) return false;
    // Each byte is widened before its shift: a byte of 80 hex or more moved up by 24 bits would
    // not fit a signed int.
    value = static_cast<std::uint32_t>(data[0]) | (static_cast<std::uint32_t>(data[1]) << 8) |
            (static_cast<std::uint32_t>(data[2]) << 16) |
            (static_cast<std::uint32_t>(data[3]) << 24);
    return true;
}

bool CArchive::ReadInt32(std::int32_t& value)
{
    std::uint32_t raw = 0;
    if (!ReadUInt32(raw)) return false;
    value = static_cast<std::int32_t>(raw);
    return true;
}

bool CArchive::ReadString(std::string& text)
{
    // The reader takes a 16-bit length up to FFFE, as the archive class always did, even
    // though its writer switches to the long form one earlier.
    std::uint32_t length = 0;
    std::uint8_t shortLength = 0;
    if (!ReadByte(shortLength)) return false;
    if (shortLength < kLongByte) {
        length = shortLength;
    } else {
        std::uint16_t wordLength = 0;
        if (!ReadUInt16(wordLength)) return false;
        if (wordLength < kLongWord) {
            length = wordLength;
        } else if (!ReadUInt32(length)) {
            return false;
        }
    }
    // Checked before anything is allocated: the length is only a claim.
    const unsigned char* data = nullptr;
    // A length of 0 passes and gives an empty text. On any failure `text` keeps its old value.
    if (!Take(length, data)) return false;
    text.assign(reinterpret_cast<const char*>(data), length);
    return true;
}

bool CArchive::ReadCount(std::uint32_t& count)
{
    std::uint16_t word = 0;
    if (!ReadUInt16(word)) return false;
    if (word != kLongWord) {
        count = word;
        return true;
    }
    // The marker word is not part of the count; the full value follows it.
    return ReadUInt32(count);
}
