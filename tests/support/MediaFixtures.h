// Small music files written by the tests themselves: MPEG-1 Layer III frames of silence and
// ProTracker and FastTracker 2 modules of empty patterns, each of a length that is known
// from how it is built.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace fixtures {

constexpr int kMp3Rate = 44100;
constexpr int kMp3SamplesPerFrame = 1152;

// The Layer III bit rates (kbit/s) of MPEG-1 by header index.
inline int Mp3Kbps(int index)
{
    static const int kRates[15] = {0,   32,  40,  48,  56,  64,  80, 96,
                                   112, 128, 160, 192, 224, 256, 320};
    return index > 0 && index < 15 ? kRates[index] : 0;
}

// One mono MPEG-1 Layer III frame at 44.1 kHz, bit rate index 1..14: the header, then side
// information and main data of zeros, which decode as silence.
inline std::string Mp3Frame(int rateIndex)
{
    const std::size_t size = std::size_t(144) * std::size_t(Mp3Kbps(rateIndex)) * 1000 / kMp3Rate;
    std::string frame(size, '\0');
    frame[0] = char(0xFF);
    frame[1] = char(0xFB);            // MPEG-1, Layer III, no CRC
    frame[2] = char(rateIndex << 4);  // 44.1 kHz, no padding
    frame[3] = char(0xC0);            // mono
    return frame;
}

// `frames` frames at bit rate index `rateIndex`.
inline std::string Mp3Frames(int frames, int rateIndex = 9)
{
    std::string data;
    for (int i = 0; i < frames; ++i) data += Mp3Frame(rateIndex);
    return data;
}

// The frames that make at least `seconds` of sound.
inline int Mp3FramesFor(double seconds)
{
    return int(seconds * kMp3Rate / kMp3SamplesPerFrame) + 1;
}

// A first frame carrying a Xing header that claims `frames` frames of sound.
inline std::string Mp3XingFrame(std::uint32_t frames)
{
    std::string frame = Mp3Frame(9);
    const std::size_t at = 4 + 17;  // after the header and the mono side information
    frame.replace(at, 4, "Xing");
    frame[at + 7] = 0x01;  // flags: the frame count is present
    for (int i = 0; i < 4; ++i) frame[at + 8 + std::size_t(i)] = char(frames >> (24 - 8 * i));
    return frame;
}

// A four-channel ProTracker module ("M.K.") of `orders` plays of one empty pattern: at the
// default speed 6 and tempo 125 each of its 64 rows takes 0.12 s, 7.68 s a pattern.
inline std::string ProTrackerModule(int orders)
{
    std::string data(20, '\0');
    data.replace(0, 4, "tiny");
    for (int s = 0; s < 31; ++s) {
        std::string sample(30, '\0');
        sample[29] = 1;  // a repeat length of one word: no loop
        data += sample;
    }
    data += char(orders);
    data += char(127);
    std::string order(128, '\0');
    data += order;
    data += "M.K.";
    data += std::string(64 * 4 * 4, '\0');
    return data;
}

inline void PutLe(std::string& data, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i) data += char((value >> (8 * i)) & 0xFF);
}

// A FastTracker 2 module of `orders` plays of one empty 64-row pattern (7.68 s each, as
// above), with one instrument whose one 8-bit sample holds `sampleBytes` bytes, so the file
// can be made as large as a test needs.
inline std::string FastTrackerModule(int orders, std::uint32_t sampleBytes)
{
    const int channels = 4;
    std::string data = "Extended Module: ";
    data += std::string("tiny").append(16, ' ');
    data += char(0x1A);
    data += std::string("jinglor tests").append(7, ' ');
    PutLe(data, 0x0104, 2);
    PutLe(data, 276, 4);  // the header's size, counted from this field
    PutLe(data, std::uint32_t(orders), 2);
    PutLe(data, 0, 2);  // restart position
    PutLe(data, channels, 2);
    PutLe(data, 1, 2);               // patterns
    PutLe(data, 1, 2);               // instruments
    PutLe(data, 1, 2);               // linear frequency table
    PutLe(data, 6, 2);               // speed
    PutLe(data, 125, 2);             // tempo
    data += std::string(256, '\0');  // every order plays pattern 0

    const int rows = 64;
    PutLe(data, 9, 4);  // pattern header size
    data += '\0';       // packing type
    PutLe(data, rows, 2);
    PutLe(data, std::uint32_t(rows * channels), 2);
    data += std::string(std::size_t(rows * channels), char(0x80));  // packed empty notes

    const std::size_t instrumentStart = data.size();
    PutLe(data, 263, 4);  // instrument header size
    data += std::string(22, '\0');
    data += '\0';
    PutLe(data, 1, 2);                         // samples
    PutLe(data, 40, 4);                        // sample header size
    data.resize(instrumentStart + 263, '\0');  // key map, envelopes, vibrato, fade-out: none
    PutLe(data, sampleBytes, 4);
    PutLe(data, 0, 4);  // loop start
    PutLe(data, 0, 4);  // loop length
    data += char(64);   // volume
    data += '\0';       // finetune
    data += '\0';       // 8-bit, no loop
    data += char(128);  // panning
    data += '\0';       // relative note
    data += '\0';
    data += std::string(22, '\0');
    // Delta-coded 8-bit samples: a slow saw wave.
    std::string sample(sampleBytes, '\0');
    for (std::uint32_t i = 0; i < sampleBytes; ++i) sample[i] = char(i % 64 == 0 ? -63 : 1);
    data += sample;
    return data;
}

}  // namespace fixtures
