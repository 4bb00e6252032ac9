// CMidiFile: a Standard MIDI File reader (formats 0, 1 and 2, PPQN or SMPTE division) that
// gives the playing length from the tempo map and a time-ordered list of channel events.
//
// Standard library only, so the parser can be fuzzed and benchmarked on its own. Every length
// a file states is checked against the bytes that are really there: a damaged or hostile file
// is an error, never a crash, and memory grows only with the bytes actually read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// One channel message at its time from the start of the song.
struct SMidiEvent {
    std::uint64_t timeUs = 0;
    std::uint8_t status = 0;  // 0x80..0xEF
    std::uint8_t data1 = 0;
    std::uint8_t data2 = 0;
};

enum class EMidiError {
    None,
    NotMidi,      // no "MThd" header (nor a RIFF RMID wrapper holding one)
    Truncated,    // a chunk, event or declared track runs past the end of the data
    BadData,      // an impossible byte: bad variable-length number, data byte without status
    Unsupported,  // a format above 2, a zero division
    TooLong,      // the ticks add up to more than any real song could last
    ReadFailed,   // the file could not be opened or read
    TooLarge,     // the file is bigger than any MIDI file we accept
};

class CMidiFile {
public:
    // Files above this size are refused before anything is read into memory.
    static constexpr std::size_t kMaxFileSize = 64u * 1024u * 1024u;

    // Reads and parses a whole file, building the event list.
    bool Load(const std::string& path);
    // Parses bytes already in memory, building the event list.
    bool Parse(const std::uint8_t* data, std::size_t size);

    // Only the length, without building the event list (what "status ... length" needs).
    static bool MeasureLength(const std::uint8_t* data, std::size_t size, std::uint64_t& lengthUs,
                              EMidiError& error);
    static bool MeasureFileLength(const std::string& path, std::uint64_t& lengthUs,
                                  EMidiError& error);

    EMidiError Error() const { return error_; }
    static const char* ErrorText(EMidiError error);

    int Format() const { return format_; }
    int TrackCount() const { return trackCount_; }
    // The time of the last event of any track (End of Track included), from the tempo map.
    std::uint64_t LengthUs() const { return lengthUs_; }
    // Whole milliseconds, truncated.
    std::uint64_t LengthMs() const { return lengthUs_ / 1000; }
    // Channel events of every track merged in time order; events at the same tick keep
    // their track order, then their order within the track.
    const std::vector<SMidiEvent>& Events() const { return events_; }

private:
    void Reset();

    EMidiError error_ = EMidiError::None;
    int format_ = 0;
    int trackCount_ = 0;
    std::uint64_t lengthUs_ = 0;
    std::vector<SMidiEvent> events_;
};
