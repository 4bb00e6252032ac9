// CDdeWire: the frames that carry DDE conversations over a Unix-domain socket, and an
// incremental reader that never trusts a length it has not bounded first.
//
// A frame is one kind byte, a 4-byte big-endian body length and the body. The layout is
// written up in docs/dde-wire-format.md for companion-script authors.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class CDdeWire {
public:
    // Client → server.
    static constexpr char kConnect = 'C';  // body: topic
    static constexpr char kRequest = 'R';  // body: item
    static constexpr char kPoke = 'P';     // body: item length (1 byte), item, data
    // Server → client.
    static constexpr char kAck = 'A';  // accepted / acknowledged; a request's body is its reply
    static constexpr char kNak = 'N';  // refused / not acknowledged / no data; empty body

    static constexpr std::size_t kHeaderBytes = 5;
    static constexpr std::size_t kMaxNameBytes = 255;    // topics and items, as DDE limits them
    static constexpr std::size_t kMaxDataBytes = 65536;  // poke data and replies
    static constexpr std::size_t kMaxBodyBytes = 1 + kMaxNameBytes + kMaxDataBytes;

    static std::string Frame(char kind, const std::string& body);
    static std::string ConnectFrame(const std::string& topic);
    static std::string RequestFrame(const std::string& item);
    // false when item or data is over its limit.
    static bool PokeFrame(const std::string& item, const std::string& data, std::string& frame);
    // Splits a poke body into item and data; false when the item length byte overruns it.
    static bool SplitPoke(const std::string& body, std::string& item, std::string& data);
};

// Takes bytes in any pieces and hands out whole frames. A header that announces a body over
// kMaxBodyBytes, or an unknown kind, marks the stream broken: the caller drops the peer.
class CDdeFrameReader {
public:
    enum class EResult { Frame, NeedMore, Broken };

    void Append(const char* bytes, std::size_t count) { buffer_.append(bytes, count); }
    // Takes the next whole frame off the front of what was appended.
    EResult Next(char& kind, std::string& body);
    std::size_t Buffered() const { return buffer_.size() - start_; }
    // Bytes still to arrive before the frame at the front is whole (at least 1 when none is).
    std::size_t Missing() const;

private:
    std::string buffer_;
    std::size_t start_ = 0;
};
