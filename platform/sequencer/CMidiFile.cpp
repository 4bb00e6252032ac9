// CMidiFile: a Standard MIDI File reader, the tempo map and the merged event list.
//
// Choices where real files and the file format disagree:
// - Running status is kept across meta and system-exclusive events. The format says they
//   cancel it, but a data byte there would otherwise be an error, and some writers rely on it.
// - Format 2 (independent patterns) is played as its tracks one after another, each with its
//   own tempo map, so its length is the sum of the tracks' lengths.
// - Anything after a track's End of Track event, and chunks of unknown type, are skipped.
// - Fewer track chunks than the header declares is a truncated file.
#include "platform/sequencer/CMidiFile.h"

#include <algorithm>
#include <cstring>
#include <fstream>

namespace {

__extension__ typedef unsigned __int128 TWide;

// About a year at the slowest tempo and the finest division: no song lasts longer, and it
// keeps every product below in range.
constexpr std::uint64_t kMaxTick = std::uint64_t(1) << 36;
constexpr std::uint32_t kDefaultTempo = 500000;  // microseconds per quarter note: 120 bpm

struct STempo {
    std::uint64_t tick;
    std::uint32_t usPerQuarter;
};

struct STickEvent {
    std::uint64_t tick;
    std::uint8_t status, data1, data2;
};

std::uint32_t Be32(const std::uint8_t* p)
{
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) |
           std::uint32_t(p[3]);
}

std::uint16_t Be16(const std::uint8_t* p) { return std::uint16_t((p[0] << 8) | p[1]); }

// A variable-length number: at most four bytes of seven bits each.
inline bool ReadVarLen(const std::uint8_t*& p, const std::uint8_t* end, std::uint32_t& value,
                       EMidiError& error)
{
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) {
        if (p >= end) {
            error = EMidiError::Truncated;
            return false;
        }
        const std::uint8_t b = *p++;
        v = (v << 7) | (b & 0x7F);
        if (!(b & 0x80)) {
            value = v;
            return true;
        }
    }
    error = EMidiError::BadData;
    return false;
}

// The length-only pass spends most of its time on runs of running-status channel messages
// with one-byte delta times. In such a run no byte has its high bit set, so eight events are
// eight fixed-size groups (delta, data...) that can be checked and summed a block at a time.
// False when the ticks grow past any real song.
// Sums the four 16-bit lanes of a word.
inline std::uint64_t LaneSum(std::uint64_t acc)
{
    return (acc & 0xFFFF) + ((acc >> 16) & 0xFFFF) + ((acc >> 32) & 0xFFFF) + (acc >> 48);
}

// The delta bytes of eight events are gathered into 16-bit lanes with masks, so a block costs
// a few word operations. Lanes are emptied before they could overflow.
template <std::ptrdiff_t kPeriod>
inline void SkipBlocks(const std::uint8_t*& p, const std::uint8_t* end, std::uint64_t& tick)
{
    constexpr std::uint64_t kHighBits = 0x8080808080808080ull;
    constexpr std::uint64_t kEven = 0x00FF00FF00FF00FFull;
    constexpr std::ptrdiff_t kBlock = kPeriod * 8;
    constexpr int kFlushEvery = 250;  // a lane gains at most 254 a block
    const std::uint8_t* q = p;
    std::uint64_t acc = 0;
    int blocks = 0;
    while (end - q >= kBlock) {
        std::uint64_t w[kPeriod];
        std::memcpy(w, q, sizeof w);
        std::uint64_t any = 0;
        for (std::uint64_t word : w) any |= word;
        if (any & kHighBits) break;
        if constexpr (kPeriod == 3) {
            // Deltas sit at bytes 0, 3, 6, ... 21: lanes {0,3,6} of w0, {1,4,7} of w1, {2,5}
            // of w2, which do not overlap.
            const std::uint64_t d = (w[0] & 0x00FF0000FF0000FFull) |
                                    (w[1] & 0xFF0000FF0000FF00ull) | (w[2] & 0x0000FF0000FF0000ull);
            acc += (d & kEven) + ((d >> 8) & kEven);
        } else {
            acc += (w[0] & kEven) + (w[1] & kEven);
        }
        q += kBlock;
        if (++blocks == kFlushEvery) {
            tick += LaneSum(acc);
            acc = 0;
            blocks = 0;
        }
    }
    p = q;
    tick += LaneSum(acc);
}

inline bool SkipRunningBlocks(const std::uint8_t*& p, const std::uint8_t* end, std::uint8_t running,
                              std::uint64_t& tick)
{
    if ((running & 0xE0) == 0xC0) SkipBlocks<2>(p, end, tick);
    else SkipBlocks<3>(p, end, tick);
    return tick <= kMaxTick;
}

// Walks one track's events. Tempo changes go to `tempos`; channel messages to `events` when
// it is given. `lastTick` receives the tick of the track's last event.
template <bool kCollect>
bool ScanTrack(const std::uint8_t* p, const std::uint8_t* end, std::vector<STempo>& tempos,
               std::vector<STickEvent>* events, std::uint64_t& lastTick, EMidiError& error)
{
    std::uint64_t tick = 0;
    std::uint8_t running = 0;
    while (p < end) {
        if constexpr (!kCollect) {
            if (running && !SkipRunningBlocks(p, end, running, tick)) {
                error = EMidiError::TooLong;
                return false;
            }
            if (p >= end) break;
        }
        std::uint32_t delta;
        if (!ReadVarLen(p, end, delta, error)) return false;
        tick += delta;
        if (tick > kMaxTick) {
            error = EMidiError::TooLong;
            return false;
        }
        if (p >= end) {
            error = EMidiError::Truncated;
            return false;
        }
        std::uint8_t status = *p;
        if (status & 0x80) {
            ++p;
        } else if (running) {
            status = running;
        } else {
            error = EMidiError::BadData;
            return false;
        }
        if (status < 0xF0) {
            running = status;
            const std::ptrdiff_t need = (status & 0xE0) == 0xC0 ? 1 : 2;
            if (end - p < need) {
                error = EMidiError::Truncated;
                return false;
            }
            const std::uint8_t d1 = p[0];
            const std::uint8_t d2 = need == 2 ? p[1] : 0;
            if ((d1 | d2) & 0x80) {
                error = EMidiError::BadData;
                return false;
            }
            p += need;
            if constexpr (kCollect) events->push_back({tick, status, d1, d2});
        } else if (status == 0xFF || status == 0xF0 || status == 0xF7) {
            std::uint8_t type = 0;
            if (status == 0xFF) {
                if (p >= end) {
                    error = EMidiError::Truncated;
                    return false;
                }
                type = *p++;
            }
            std::uint32_t len;
            if (!ReadVarLen(p, end, len, error)) return false;
            if (std::uint64_t(len) > std::uint64_t(end - p)) {
                error = EMidiError::Truncated;
                return false;
            }
            if (status == 0xFF && type == 0x51 && len >= 3)
                tempos.push_back({tick, (std::uint32_t(p[0]) << 16) | (std::uint32_t(p[1]) << 8) |
                                            std::uint32_t(p[2])});
            p += len;
            if (status == 0xFF && type == 0x2F) break;  // End of Track
        } else {
            // System common and real-time messages have no place in a file.
            error = EMidiError::BadData;
            return false;
        }
    }
    lastTick = tick;
    return true;
}

// Converts ticks to microseconds through a tempo map sorted by tick. Queries must come in
// non-decreasing tick order; the running sum is kept in tempo x ticks so no rounding adds up.
class CTimeline {
public:
    CTimeline(std::uint16_t division, const std::vector<STempo>& tempos) : tempos_(tempos)
    {
        if (division & 0x8000) {
            smpte_ = true;
            fps_ = -static_cast<int>(static_cast<std::int8_t>(division >> 8));
            ticksPerFrame_ = division & 0xFF;
        } else {
            ppqn_ = division;
        }
    }

    bool Valid() const { return smpte_ ? fps_ > 0 && ticksPerFrame_ > 0 : ppqn_ > 0; }

    std::uint64_t ToUs(std::uint64_t tick)
    {
        if (smpte_) {
            // 29 stands for 30 drop-frame: 30000/1001 frames a second.
            if (fps_ == 29)
                return std::uint64_t(TWide(tick) * 1001u * 1000000u /
                                     (TWide(30000u) * ticksPerFrame_));
            return std::uint64_t(TWide(tick) * 1000000u / (TWide(unsigned(fps_)) * ticksPerFrame_));
        }
        while (next_ < tempos_.size() && tempos_[next_].tick <= tick) {
            acc_ += TWide(tempos_[next_].tick - segTick_) * tempo_;
            segTick_ = tempos_[next_].tick;
            tempo_ = tempos_[next_].usPerQuarter;
            ++next_;
        }
        return std::uint64_t((acc_ + TWide(tick - segTick_) * tempo_) / ppqn_);
    }

private:
    const std::vector<STempo>& tempos_;
    bool smpte_ = false;
    int fps_ = 0;
    unsigned ticksPerFrame_ = 0;
    unsigned ppqn_ = 0;
    std::size_t next_ = 0;
    std::uint64_t segTick_ = 0;
    std::uint32_t tempo_ = kDefaultTempo;
    TWide acc_ = 0;
};

struct SParseResult {
    int format = 0;
    int tracks = 0;
    std::uint64_t lengthUs = 0;
};

// A RIFF "RMID" file wraps a Standard MIDI File in its "data" chunk.
bool UnwrapRiff(const std::uint8_t*& data, std::size_t& size)
{
    if (size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "RMID", 4) != 0)
        return true;
    std::size_t pos = 12;
    // A chunk's pad byte may take `pos` past the end, so never subtract before comparing.
    while (pos <= size && size - pos >= 8) {
        const std::uint32_t len = Be32(data + pos + 4);
        // RIFF lengths are little-endian.
        const std::uint32_t le =
            ((len & 0xFF) << 24) | ((len & 0xFF00) << 8) | ((len >> 8) & 0xFF00) | (len >> 24);
        if (std::memcmp(data + pos, "data", 4) == 0) {
            if (le > size - pos - 8) return false;
            data += pos + 8;
            size = le;
            return true;
        }
        if (le > size - pos - 8) return false;
        pos += 8 + std::size_t(le) + (le & 1);
    }
    return false;
}

template <bool kCollect>
bool ParseSmf(const std::uint8_t* data, std::size_t size, SParseResult& result,
              std::vector<SMidiEvent>* out, EMidiError& error)
{
    if (!UnwrapRiff(data, size)) {
        error = EMidiError::Truncated;
        return false;
    }
    if (size < 8 || std::memcmp(data, "MThd", 4) != 0) {
        error = EMidiError::NotMidi;
        return false;
    }
    const std::uint32_t headerLen = Be32(data + 4);
    if (headerLen < 6) {
        error = EMidiError::BadData;
        return false;
    }
    if (headerLen > size - 8) {
        error = EMidiError::Truncated;
        return false;
    }
    const int format = Be16(data + 8);
    const int declared = Be16(data + 10);
    const std::uint16_t division = Be16(data + 12);
    if (format > 2) {
        error = EMidiError::Unsupported;
        return false;
    }
    std::vector<STempo> tempos;
    CTimeline probe(division, tempos);
    if (!probe.Valid()) {
        error = EMidiError::Unsupported;
        return false;
    }

    std::vector<STickEvent> tickEvents;
    std::uint64_t maxTick = 0;
    std::uint64_t offsetUs = 0;  // format 2: where the current track starts
    std::size_t pos = 8 + std::size_t(headerLen);
    int found = 0;
    while (found < declared) {
        if (size - pos < 8) {
            error = EMidiError::Truncated;
            return false;
        }
        const std::uint32_t len = Be32(data + pos + 4);
        if (len > size - pos - 8) {
            error = EMidiError::Truncated;
            return false;
        }
        const std::uint8_t* body = data + pos + 8;
        const bool isTrack = std::memcmp(data + pos, "MTrk", 4) == 0;
        pos += 8 + std::size_t(len);
        if (!isTrack) continue;
        ++found;
        const std::size_t firstEvent = tickEvents.size();
        std::uint64_t lastTick = 0;
        if (format == 2) tempos.clear();
        if (!ScanTrack<kCollect>(body, body + len, tempos, kCollect ? &tickEvents : nullptr,
                                 lastTick, error))
            return false;
        if (format == 2) {
            // Each pattern has its own tempo map and starts where the one before ended.
            CTimeline timeline(division, tempos);
            if constexpr (kCollect) {
                for (std::size_t i = firstEvent; i < tickEvents.size(); ++i) {
                    const STickEvent& e = tickEvents[i];
                    out->push_back({offsetUs + timeline.ToUs(e.tick), e.status, e.data1, e.data2});
                }
                tickEvents.clear();
            }
            offsetUs += timeline.ToUs(lastTick);
        } else {
            maxTick = std::max(maxTick, lastTick);
        }
    }

    result.format = format;
    result.tracks = found;
    if (format == 2) {
        result.lengthUs = offsetUs;
        return true;
    }
    // Tracks were scanned in order, so a stable sort keeps track order among equal ticks.
    std::stable_sort(tempos.begin(), tempos.end(),
                     [](const STempo& a, const STempo& b) { return a.tick < b.tick; });
    CTimeline timeline(division, tempos);
    if constexpr (kCollect) {
        std::stable_sort(tickEvents.begin(), tickEvents.end(),
                         [](const STickEvent& a, const STickEvent& b) { return a.tick < b.tick; });
        out->reserve(tickEvents.size());
        for (const STickEvent& e : tickEvents)
            out->push_back({timeline.ToUs(e.tick), e.status, e.data1, e.data2});
    }
    result.lengthUs = timeline.ToUs(maxTick);
    return true;
}

bool ReadWholeFile(const std::string& path, std::vector<std::uint8_t>& bytes, EMidiError& error)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = EMidiError::ReadFailed;
        return false;
    }
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    if (size < 0) {
        error = EMidiError::ReadFailed;
        return false;
    }
    if (std::uint64_t(size) > CMidiFile::kMaxFileSize) {
        error = EMidiError::TooLarge;
        return false;
    }
    in.seekg(0, std::ios::beg);
    bytes.resize(std::size_t(size));
    if (size > 0 && !in.read(reinterpret_cast<char*>(bytes.data()), size)) {
        error = EMidiError::ReadFailed;
        return false;
    }
    return true;
}

}  // namespace

void CMidiFile::Reset()
{
    error_ = EMidiError::None;
    format_ = 0;
    trackCount_ = 0;
    lengthUs_ = 0;
    events_.clear();
}

bool CMidiFile::Parse(const std::uint8_t* data, std::size_t size)
{
    Reset();
    SParseResult result;
    std::vector<SMidiEvent> events;
    if (!ParseSmf<true>(data, size, result, &events, error_)) return false;
    format_ = result.format;
    trackCount_ = result.tracks;
    lengthUs_ = result.lengthUs;
    events_ = std::move(events);
    return true;
}

bool CMidiFile::Load(const std::string& path)
{
    Reset();
    std::vector<std::uint8_t> bytes;
    if (!ReadWholeFile(path, bytes, error_)) return false;
    return Parse(bytes.data(), bytes.size());
}

bool CMidiFile::MeasureLength(const std::uint8_t* data, std::size_t size, std::uint64_t& lengthUs,
                              EMidiError& error)
{
    error = EMidiError::None;
    SParseResult result;
    if (!ParseSmf<false>(data, size, result, nullptr, error)) return false;
    lengthUs = result.lengthUs;
    return true;
}

bool CMidiFile::MeasureFileLength(const std::string& path, std::uint64_t& lengthUs,
                                  EMidiError& error)
{
    std::vector<std::uint8_t> bytes;
    if (!ReadWholeFile(path, bytes, error)) return false;
    return MeasureLength(bytes.data(), bytes.size(), lengthUs, error);
}

const char* CMidiFile::ErrorText(EMidiError error)
{
    switch (error) {
    case EMidiError::None: return "no error";
    case EMidiError::NotMidi: return "not a MIDI file";
    case EMidiError::Truncated: return "the file is truncated";
    case EMidiError::BadData: return "the file holds invalid MIDI data";
    case EMidiError::Unsupported: return "unsupported MIDI file format or division";
    case EMidiError::TooLong: return "the song is impossibly long";
    case EMidiError::ReadFailed: return "the file cannot be read";
    case EMidiError::TooLarge: return "the file is too large";
    }
    return "unknown error";
}
