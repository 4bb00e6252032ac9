// libFuzzer target for the DDE frame reader: any bytes, read whole and read in pieces, must
// give the same frames, each of a known kind and within the body bound, that encode back to
// the front of the stream; what is left over is at most one unfinished frame, and a stream
// once broken stays broken.
//
// Built by tests/fuzz/CMakeLists.txt with clang and -DJINGLOR_FUZZ=ON; the DDE test program
// also runs the same checks over seeded random streams.
#include "platform/posix/CDdeWire.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace {

struct SDdeReadOutcome {
    std::vector<std::pair<char, std::string>> frames;
    bool broken = false;
    std::size_t buffered = 0;
};

bool IsDdeKind(char kind)
{
    return kind == CDdeWire::kConnect || kind == CDdeWire::kRequest || kind == CDdeWire::kPoke ||
           kind == CDdeWire::kAck || kind == CDdeWire::kNak;
}

// Feeds `stream` to a reader `piece` bytes at a time, taking every frame as soon as it is
// whole; false when the reader contradicts itself on the way.
bool ReadDdeStream(const std::string& stream, std::size_t piece, SDdeReadOutcome& outcome)
{
    CDdeFrameReader reader;
    std::size_t appended = 0;
    while (appended < stream.size() && !outcome.broken) {
        const std::size_t n = std::min(piece, stream.size() - appended);
        reader.Append(stream.data() + appended, n);
        appended += n;
        for (;;) {
            char kind = 0;
            std::string body;
            const CDdeFrameReader::EResult result = reader.Next(kind, body);
            if (result == CDdeFrameReader::EResult::Frame) {
                outcome.frames.emplace_back(kind, std::move(body));
                continue;
            }
            if (result == CDdeFrameReader::EResult::Broken) {
                outcome.broken = true;
                // Broken is for good: asking again must not hand out a frame.
                if (reader.Next(kind, body) != CDdeFrameReader::EResult::Broken) return false;
                break;
            }
            // Waiting for more: the front frame is unfinished and says how much is missing.
            const std::size_t missing = reader.Missing();
            if (missing < 1) return false;
            if (reader.Buffered() + missing > CDdeWire::kHeaderBytes + CDdeWire::kMaxBodyBytes)
                return false;
            break;
        }
    }
    outcome.buffered = reader.Buffered();
    return true;
}

}  // namespace

// True when the reader keeps every promise over `bytes`. The first byte picks the size of the
// pieces (1 to 256 bytes) that the rest arrives in.
inline bool DdeFrameReaderBehaves(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) return true;
    const std::size_t piece = std::size_t(data[0]) + 1;
    const std::string stream(reinterpret_cast<const char*>(data + 1), size - 1);
    SDdeReadOutcome whole;
    SDdeReadOutcome pieces;
    if (!ReadDdeStream(stream, std::max<std::size_t>(stream.size(), 1), whole)) return false;
    if (!ReadDdeStream(stream, piece, pieces)) return false;
    if (whole.frames != pieces.frames || whole.broken != pieces.broken) return false;
    std::string again;
    for (const auto& [kind, body] : whole.frames) {
        if (!IsDdeKind(kind) || body.size() > CDdeWire::kMaxBodyBytes) return false;
        if (kind == CDdeWire::kPoke) {
            std::string item;
            std::string pokeData;
            const bool split = CDdeWire::SplitPoke(body, item, pokeData);
            const bool fits = !body.empty() &&
                              std::size_t(static_cast<unsigned char>(body[0])) + 1 <= body.size();
            if (split != fits) return false;
            if (split && (item.size() != static_cast<unsigned char>(body[0]) ||
                          1 + item.size() + pokeData.size() != body.size()))
                return false;
        }
        again += CDdeWire::Frame(kind, body);
    }
    if (stream.compare(0, again.size(), again) != 0) return false;
    if (!whole.broken) {
        // Nothing is lost or made up: the frames and the unfinished rest are the stream.
        if (again.size() + whole.buffered != stream.size() || whole.buffered != pieces.buffered)
            return false;
        if (whole.buffered >= CDdeWire::kHeaderBytes + CDdeWire::kMaxBodyBytes) return false;
    }
    return true;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (!DdeFrameReaderBehaves(data, size)) std::abort();
    return 0;
}
