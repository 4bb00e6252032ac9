// MidiBuilder: writes Standard MIDI Files byte by byte for the sequencer tests and benchmark.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace midi_builder {

using TBytes = std::vector<std::uint8_t>;

// Writes a variable-length quantity: groups of 7 bits, highest first, with bit 7 set on all but
// the last byte. The groups are collected lowest first and pushed in reverse: 300 gives 0x2C, then
// 0x82, and is written as 82 2C. Zero still takes one byte.
inline void VarLen(TBytes& out, std::uint32_t value)
{
    // Five groups of 7 bits hold any 32-bit value.
    std::uint8_t buffer[5];
    int n = 0;
    buffer[n++] = value & 0x7F;
    while (value >>= 7) buffer[n++] = std::uint8_t((value & 0x7F) | 0x80);
    while (n) out.push_back(buffer[--n]);
}

// Highest byte first, as chunk lengths are stored.
inline void Be32(TBytes& out, std::uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(std::uint8_t(v >> shift));
}

// One track's event bytes; each call writes a delta time and an event.
class CTrack {
public:
    // With `runningStatus` the status byte is left out and a reader reuses the previous one, so
    // the event before must be a channel event with the same status.
    CTrack& Note(std::uint32_t delta, std::uint8_t status, std::uint8_t key, std::uint8_t vel,
                 bool runningStatus = false)
    {
        VarLen(bytes_, delta);
        if (!runningStatus) bytes_.push_back(status);
        bytes_.push_back(key);
        bytes_.push_back(vel);
        return *this;
    }
    CTrack& Program(std::uint32_t delta, std::uint8_t channel, std::uint8_t program)
    {
        VarLen(bytes_, delta);
        // `channel` must be 0 to 15; a higher value would change the event type in the upper four
        // bits.
        bytes_.push_back(std::uint8_t(0xC0 | channel));
        bytes_.push_back(program);
        return *this;
    }
    CTrack& Tempo(std::uint32_t delta, std::uint32_t usPerQuarter)
    {
        VarLen(bytes_, delta);
        // The tempo has three bytes: 480000 is written as 07 53 00. Bits above the 24th are
        // dropped.
        bytes_.insert(bytes_.end(), {0xFF, 0x51, 0x03, std::uint8_t(usPerQuarter >> 16),
                                     std::uint8_t(usPerQuarter >> 8), std::uint8_t(usPerQuarter)});
        return *this;
    }
    CTrack& Meta(std::uint32_t delta, std::uint8_t type, const std::string& text)
    {
        VarLen(bytes_, delta);
        bytes_.push_back(0xFF);
        bytes_.push_back(type);
        VarLen(bytes_, std::uint32_t(text.size()));
        bytes_.insert(bytes_.end(), text.begin(), text.end());
        return *this;
    }
    // `kind` is the status byte. No closing 0xF7 is added, so `body` must bring it where it is
    // wanted.
    CTrack& Sysex(std::uint32_t delta, std::uint8_t kind, const TBytes& body)
    {
        VarLen(bytes_, delta);
        bytes_.push_back(kind);
        VarLen(bytes_, std::uint32_t(body.size()));
        bytes_.insert(bytes_.end(), body.begin(), body.end());
        return *this;
    }
    // Must be the last call; `delta` still adds to the track's length.
    CTrack& End(std::uint32_t delta)
    {
        VarLen(bytes_, delta);
        bytes_.insert(bytes_.end(), {0xFF, 0x2F, 0x00});
        return *this;
    }
    // Adds the bytes without a delta time or any check, so a test can write events that the other
    // calls cannot.
    CTrack& Raw(const TBytes& raw)
    {
        bytes_.insert(bytes_.end(), raw.begin(), raw.end());
        return *this;
    }
    const TBytes& Bytes() const { return bytes_; }

private:
    TBytes bytes_;
};

inline TBytes Header(std::uint16_t format, std::uint16_t tracks, std::uint16_t division)
{
    TBytes out = {'M', 'T', 'h', 'd', 0, 0, 0, 6};
    // Each goes out high byte first: a division of 480 becomes 01 E0.
    for (std::uint16_t v : {format, tracks, division}) {
        out.push_back(std::uint8_t(v >> 8));
        out.push_back(std::uint8_t(v));
    }
    return out;
}

inline void AppendTrack(TBytes& out, const CTrack& track)
{
    out.insert(out.end(), {'M', 'T', 'r', 'k'});
    // The length is taken from the finished track, so events added to it later do not reach the
    // file.
    Be32(out, std::uint32_t(track.Bytes().size()));
    out.insert(out.end(), track.Bytes().begin(), track.Bytes().end());
}

inline TBytes File(std::uint16_t format, std::uint16_t division, const std::vector<CTrack>& tracks)
{
    TBytes out = Header(format, std::uint16_t(tracks.size()), division);
    for (const CTrack& t : tracks) AppendTrack(out, t);
    return out;
}

// A format 0 file of note pairs with running status, `bytes` long or a little more.
inline TBytes LargeFile(std::size_t bytes)
{
    CTrack track;
    track.Tempo(0, 400000);
    std::uint8_t key = 40;
    bool first = true;
    // `bytes` is compared with the track alone; the end event and the 22 bytes of chunk headers
    // come on top.
    while (track.Bytes().size() < bytes) {
        // The first note needs its status byte because a tempo event precedes it.
        track.Note(first ? 0 : 12, 0x90, key, 100, !first);
        // A note-on with velocity 0 ends the note, which keeps the status the same throughout.
        track.Note(12, 0x90, key, 0, true);
        // Steps through the keys 40 to 79: 40 gives 41, and 79 gives 40 + 40 % 40, which is 40
        // again.
        key = std::uint8_t(40 + (key - 39) % 40);
        first = false;
    }
    track.End(0);
    return File(0, 480, {track});
}

}  // namespace midi_builder
