// Frame encoding and the bounded incremental frame reader of the DDE socket transport.
#include "platform/posix/CDdeWire.h"

namespace {

bool IsKnownKind(char kind)
{
    switch (kind) {
    case CDdeWire::kConnect:
    case CDdeWire::kRequest:
    case CDdeWire::kPoke:
    case CDdeWire::kAck:
    case CDdeWire::kNak: return true;
    default: return false;
    }
}

// Reads through unsigned char because plain char may be signed: a byte 0x80 would widen to
// 0xFFFFFF80 and overwrite the higher bytes of the sum.
std::uint32_t ReadLength(const char* p)
{
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    return (std::uint32_t(u[0]) << 24) | (std::uint32_t(u[1]) << 16) | (std::uint32_t(u[2]) << 8) |
           std::uint32_t(u[3]);
}

}  // namespace

std::string CDdeWire::Frame(char kind, const std::string& body)
{
    // No limit is checked here; a body over kMaxBodyBytes makes the receiving reader answer
    // Broken.
    const auto n = static_cast<std::uint32_t>(body.size());
    std::string frame;
    frame.reserve(kHeaderBytes + body.size());
    frame += kind;
    frame += static_cast<char>((n >> 24) & 0xFF);
    frame += static_cast<char>((n >> 16) & 0xFF);
    frame += static_cast<char>((n >> 8) & 0xFF);
    frame += static_cast<char>(n & 0xFF);
    frame += body;
    return frame;
}

std::string CDdeWire::ConnectFrame(const std::string& topic) { return Frame(kConnect, topic); }

std::string CDdeWire::RequestFrame(const std::string& item) { return Frame(kRequest, item); }

bool CDdeWire::PokeFrame(const std::string& item, const std::string& data, std::string& frame)
{
    if (item.size() > kMaxNameBytes || data.size() > kMaxDataBytes) return false;
    std::string body;
    body.reserve(1 + item.size() + data.size());
    // The limit of 255 checked above is what lets the item length fit this one byte.
    body += static_cast<char>(item.size());
    body += item;
    body += data;
    frame = Frame(kPoke, body);
    return true;
}

bool CDdeWire::SplitPoke(const std::string& body, std::string& item, std::string& data)
{
    if (body.empty()) return false;
    const std::size_t n = static_cast<unsigned char>(body[0]);
    // A body of exactly 1 + n bytes passes and gives empty data. With a length byte of 3 and then
    // "abcXY", item is "abc" and data is "XY".
    if (1 + n > body.size()) return false;
    item = body.substr(1, n);
    data = body.substr(1 + n);
    return true;
}

CDdeFrameReader::EResult CDdeFrameReader::Next(char& kind, std::string& body)
{
    const std::size_t have = buffer_.size() - start_;
    // One byte is enough to refuse an unknown kind, without waiting for the length.
    if (have >= 1 && !IsKnownKind(buffer_[start_])) return EResult::Broken;
    if (have < CDdeWire::kHeaderBytes) return EResult::NeedMore;
    const std::uint32_t n = ReadLength(buffer_.data() + start_ + 1);
    // Tested before waiting for the body, or a false length could keep the caller buffering up to
    // 4 GiB.
    if (n > CDdeWire::kMaxBodyBytes) return EResult::Broken;
    if (have < CDdeWire::kHeaderBytes + n) return EResult::NeedMore;
    kind = buffer_[start_];
    body.assign(buffer_, start_ + CDdeWire::kHeaderBytes, n);
    start_ += CDdeWire::kHeaderBytes + n;
    // Compact once the consumed front outweighs what is left, so a long conversation
    // keeps a small buffer without copying on every frame.
    if (start_ == buffer_.size()) {
        buffer_.clear();
        start_ = 0;
    } else if (start_ > buffer_.size() / 2) {
        // Fewer bytes are moved than were consumed: with 300 buffered and start_ at 200, only 100
        // shift down.
        buffer_.erase(0, start_);
        start_ = 0;
    }
    return EResult::Frame;
}

std::size_t CDdeFrameReader::Missing() const
{
    const std::size_t have = buffer_.size() - start_;
    // Until the header is whole the body length is unknown, so 3 buffered bytes give 2, and a
    // later call counts the body.
    if (have < CDdeWire::kHeaderBytes) return CDdeWire::kHeaderBytes - have;
    const std::uint32_t n = ReadLength(buffer_.data() + start_ + 1);
    const std::size_t want = CDdeWire::kHeaderBytes + std::size_t(n);
    return want > have ? want - have : 1;
}
