// Real-looking playlist entries for the benchmarks: names of 20 to 60 bytes, and the titles
// and descriptions a scan or an Import Info leaves, so that no text fits in a string's
// inline buffer by accident.
#pragma once

#include <cstdio>
#include <string>

namespace bench {

inline const char* const kWords[64] = {
    "love",    "night",  "dance",   "fire",     "heart",  "dream",    "rain",   "blue",
    "summer",  "city",   "light",   "river",    "angel",  "shadow",   "storm",  "gold",
    "wild",    "time",   "road",    "star",     "moon",   "electric", "silver", "ocean",
    "broken",  "sweet",  "black",   "paradise", "world",  "forever",  "north",  "echo",
    "crystal", "velvet", "thunder", "magic",    "winter", "tokyo",    "desert", "neon",
    "golden",  "secret", "falling", "highway",  "mirror", "garden",   "island", "machine",
    "morning", "empire", "ghost",   "sugar",    "fever",  "horizon",  "lonely", "rhythm",
    "spirit",  "stone",  "tiger",   "valley",   "wave",   "wonder",   "young",  "zero"};

inline const char* const kArtists[16] = {
    "The Midnight", "Daft Punk",  "Kraftwerk",         "Air",      "Moby",
    "Enigma",       "Vangelis",   "Jean-Michel Jarre", "Orbital",  "The Chemical Brothers",
    "Underworld",   "Portishead", "Massive Attack",    "Royksopp", "Faithless",
    "Yello"};

inline const char* const kMixes[8] = {
    "", " (Radio Edit)", " (Extended Mix)", "", " (Live)", " (Remastered)", "", " (Club Mix)"};

// Entry i's title words: one word per base-64 digit of i, so every i gives its own text.
inline std::string Words(int i)
{
    std::string text = kWords[i % 64];
    for (int rest = i / 64; rest > 0; rest /= 64) {
        text += ' ';
        text += kWords[rest % 64];
    }
    return text;
}

// "Artist - Title (Mix).mp3", as a folder of ripped music names its files.
// Kept to 60 bytes: a long one loses its mix, then takes the shortest artist.
inline std::string Mp3Name(int i)
{
    const std::string title = Words(i);
    std::string name = std::string(kArtists[(i / 7) % 16]) + " - " + title + kMixes[(i / 3) % 8];
    if (name.size() + 4 > 60) name = std::string(kArtists[(i / 7) % 16]) + " - " + title;
    if (name.size() + 4 > 60) name = std::string(kArtists[3]) + " - " + title;
    return name + ".mp3";
}

// "tune_0000001_word_word.mid", the names of a collection of MIDI tunes.
inline std::string TuneName(int i)
{
    char number[32];
    std::snprintf(number, sizeof number, "tune_%07d_", i);
    std::string name = number;
    for (char c : Words(i / 3)) name += c == ' ' ? '_' : c;
    return name + ".mid";
}

// The title and description Import Info brings for a tune.
inline std::string TuneTitle(int i) { return "Tune " + std::to_string(i) + " " + Words(i / 5); }
inline std::string TuneDescription(int i)
{
    return std::string("arranged by ") + kArtists[(i / 11) % 16] + ", " +
           std::to_string(1990 + i % 10);
}
inline int TuneLength(int i) { return 60 + i % 300; }

}  // namespace bench
