// CMediaLengthReader on files written by the test: MP3 frames and modules of known length.
#include "platform/media/CMediaLengthReader.h"

#include "library/MediaKinds.h"
#include "support/MediaFixtures.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

class MediaLengthReaderTest : public ::testing::Test {
protected:
    std::string Write(const std::string& name, const std::string& bytes)
    {
        const std::string path = dir_.filePath(QString::fromStdString(name)).toStdString();
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    QTemporaryDir dir_;
};

TEST_F(MediaLengthReaderTest, Mp3LengthCountsEveryFrame)
{
    struct SCase {
        const char* name;
        std::string bytes;
        int seconds;
    };
    const std::string id3 =
        std::string("ID3\x03\x00\x00\x00\x00\x00\x0A", 10) + std::string(10, 'x');
    const SCase cases[] = {
        // 192 frames of 1152 samples at 44.1 kHz: 5.015 s.
        {"cbr.mp3", fixtures::Mp3Frames(192), 5},
        // A slow first frame makes the size-based estimate about ten times too long; the
        // count of the frames gives 420 * 1152 / 44100 = 10.97 s.
        {"vbr.mp3", fixtures::Mp3Frames(20, 1) + fixtures::Mp3Frames(400, 14), 10},
        // A Xing header's frame count is taken as it is: 200 frames make 5.22 s.
        {"xing.mp3", fixtures::Mp3XingFrame(200) + fixtures::Mp3Frames(10), 5},
        // A tag in front is skipped.
        {"tagged.mp3", id3 + fixtures::Mp3Frames(77), 2},
        // Under a second of sound is no length, like a short MIDI file's.
        {"short.mp3", fixtures::Mp3Frames(20), -1},
        {"empty.mp3", std::string(), -1},
        {"text.mp3", std::string(5000, 'a'), -1},
    };
    for (const SCase& c : cases) {
        const std::string path = Write(c.name, c.bytes);
        EXPECT_EQ(CMediaLengthReader::ReadSeconds(path, KIND_MP3), c.seconds) << c.name;
    }
    EXPECT_EQ(CMediaLengthReader::ReadSeconds(dir_.filePath("missing.mp3").toStdString(), KIND_MP3),
              -1);
}

TEST_F(MediaLengthReaderTest, ModuleLengthIsThePlayOfItsOrders)
{
    struct SCase {
        const char* name;
        std::string bytes;
        int seconds;
    };
    const SCase cases[] = {
        {"one.mod", fixtures::ProTrackerModule(1), 7},     // 7.68 s
        {"three.mod", fixtures::ProTrackerModule(3), 23},  // 23.04 s
        {"two.xm", fixtures::FastTrackerModule(2, 1000), 15},
        {"cut.xm", fixtures::FastTrackerModule(2, 1000).substr(0, 40), -1},
        {"noise.it", std::string(3000, '\x7f'), -1},
        {"empty.s3m", std::string(), -1},
    };
    for (const SCase& c : cases) {
        const std::string path = Write(c.name, c.bytes);
        EXPECT_EQ(CMediaLengthReader::ReadSeconds(path, KIND_MOD), c.seconds) << c.name;
    }
}

TEST_F(MediaLengthReaderTest, OnlyKindsALibraryReadsHaveALength)
{
    // The right bytes under another kind: MIDI has the sequencer, RealAudio no library.
    const std::string mp3 = Write("a.mp3", fixtures::Mp3Frames(192));
    const std::string mod = Write("a.mod", fixtures::ProTrackerModule(1));
    EXPECT_EQ(CMediaLengthReader::ReadSeconds(mp3, KIND_MIDI), -1);
    EXPECT_EQ(CMediaLengthReader::ReadSeconds(mp3, KIND_RA), -1);
    EXPECT_EQ(CMediaLengthReader::ReadSeconds(mod, KIND_MP3), -1);
    EXPECT_EQ(CMediaLengthReader::ReadSeconds(mp3, KIND_MOD), -1);
}

}  // namespace
