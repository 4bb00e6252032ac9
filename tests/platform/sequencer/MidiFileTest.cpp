// CMidiFile: lengths from the tempo map, the merged event list, hostile files.
#include "MidiBuilder.h"
#include "platform/sequencer/CMidiFile.h"

#include <gtest/gtest.h>

#include <random>

using namespace midi_builder;

namespace {

// Runs both the full parse and the length-only pass over the same bytes and compares them in
// microseconds, so each test that goes through here also checks that the two agree. The checks are
// non-fatal: after a failure the function still returns whatever length the file object holds.
std::uint64_t LengthMs(const TBytes& bytes)
{
    CMidiFile file;
    EXPECT_TRUE(file.Parse(bytes.data(), bytes.size())) << CMidiFile::ErrorText(file.Error());
    std::uint64_t fastUs = 0;
    EMidiError error;
    EXPECT_TRUE(CMidiFile::MeasureLength(bytes.data(), bytes.size(), fastUs, error));
    EXPECT_EQ(fastUs, file.LengthUs()) << "the length-only pass disagrees with the full parse";
    return file.LengthMs();
}

}  // namespace

TEST(MidiFile, Format0LengthIsTheLastEventAtTheDefaultTempo)
{
    // At 480 ticks a quarter and the default 500000 us a quarter, tick 960 falls at 2 * 500000 =
    // 1000000 us.
    CTrack t;
    t.Note(0, 0x90, 60, 100).Note(960, 0x80, 60, 0).End(0);
    EXPECT_EQ(LengthMs(File(0, 480, {t})), 1000u);  // two quarters at 120 bpm
    // The last note event is at tick 480 and End of Track 480 ticks later, so the length is again
    // 960 ticks although nothing sounds in the second half.
    CTrack late;
    late.Note(0, 0x90, 60, 100).Note(480, 0x80, 60, 0).End(480);  // End of Track counts
    EXPECT_EQ(LengthMs(File(0, 480, {late})), 1000u);
}

TEST(MidiFile, RunningStatusAndInterleavedMetaAndSysex)
{
    CTrack t;
    t.Program(0, 0, 5)
        .Note(0, 0x90, 60, 100)
        .Meta(10, 0x01, "lyric")
        .Note(10, 0x90, 64, 100, true)  // running status across the meta event
        .Sysex(0, 0xF0, {0x7E, 0x7F, 0x09, 0x01, 0xF7})
        .Note(100, 0x90, 60, 0, true)
        .Sysex(0, 0xF7, {0x01})
        .Note(100, 0x80, 64, 0)
        .End(0);
    CMidiFile file;
    const TBytes bytes = File(0, 96, {t});
    ASSERT_TRUE(file.Parse(bytes.data(), bytes.size()));
    // Only the five channel messages become events. The text and both sysex blocks leave no entry,
    // but their deltas still count towards the times of what follows.
    ASSERT_EQ(file.Events().size(), 5u);
    EXPECT_EQ(file.Events()[0].status, 0xC0);
    EXPECT_EQ(file.Events()[0].data1, 5);
    EXPECT_EQ(file.Events()[2].status, 0x90);
    EXPECT_EQ(file.Events()[2].data1, 64);
    // Velocity 0 shows that this is the second message for note 60, which was read by running
    // status after a sysex block.
    EXPECT_EQ(file.Events()[3].data2, 0);
    EXPECT_EQ(file.Events()[4].status, 0x80);
    // 220 ticks at 96 a quarter and 500000 us a quarter: 1145833.3 us.
    EXPECT_EQ(file.LengthUs(), 1145833u);
    // Milliseconds are cut off, not rounded: 1145833 us gives 1145, where rounding would give
    // 1146.
    EXPECT_EQ(file.LengthMs(), 1145u);
}

TEST(MidiFile, TempoMapOfTheFirstTrackTimesTheOthers)
{
    // This track holds no notes. Its tempo halves the quarter from tick 480 on, and that has to
    // apply to the notes of the other track.
    CTrack conductor;
    conductor.Tempo(0, 500000).Tempo(480, 250000).End(0);
    CTrack notes;
    notes.Note(0, 0x90, 60, 100).Note(960, 0x80, 60, 0).Note(480, 0x90, 62, 100).End(0);
    CMidiFile file;
    const TBytes bytes = File(1, 480, {conductor, notes});
    ASSERT_TRUE(file.Parse(bytes.data(), bytes.size()));
    EXPECT_EQ(file.Format(), 1);
    EXPECT_EQ(file.TrackCount(), 2);
    ASSERT_EQ(file.Events().size(), 3u);
    EXPECT_EQ(file.Events()[0].timeUs, 0u);
    EXPECT_EQ(file.Events()[1].timeUs, 750000u);  // 500 ms, then 480 ticks at double speed
    // The third note is at tick 1440: 500000 us for the first quarter, then two quarters of 250000
    // us.
    EXPECT_EQ(file.Events()[2].timeUs, 1000000u);
    EXPECT_EQ(file.LengthMs(), 1000u);
}

TEST(MidiFile, TempoChangeInALaterTrackAndMergedOrder)
{
    CTrack a;
    a.Note(0, 0x90, 60, 100).Note(480, 0x91, 61, 100).End(480);
    CTrack b;
    // The tempo comes after the note within tick 480, and it slows the last quarter of both
    // tracks. The note itself keeps 500000 us, because a tempo affects only the time after its
    // tick.
    b.Note(480, 0x92, 62, 100).Tempo(0, 1000000).End(480);
    CMidiFile file;
    const TBytes bytes = File(1, 480, {a, b});
    ASSERT_TRUE(file.Parse(bytes.data(), bytes.size()));
    ASSERT_EQ(file.Events().size(), 3u);
    EXPECT_EQ(file.Events()[1].status, 0x91);  // same tick: track order
    EXPECT_EQ(file.Events()[2].status, 0x92);
    EXPECT_EQ(file.Events()[2].timeUs, 500000u);
    EXPECT_EQ(file.LengthMs(), 1500u);  // 500 ms, then a quarter at 60 bpm
}

TEST(MidiFile, ManyTempoChangesDoNotAccumulateRounding)
{
    // 96 ticks a quarter at 120 bpm: 5208.33 us a tick. Rounding each segment would lose
    // a third of a microsecond 3000 times.
    CTrack t;
    // 3000 ticks * 500000 / 96 is exactly 15625000 us. Cutting each tick to 5208 us would give
    // 15624000 us, one millisecond short.
    for (int i = 0; i < 3000; ++i) t.Tempo(1, 500000);
    t.End(0);
    EXPECT_EQ(LengthMs(File(0, 96, {t})), 15625u);
}

TEST(MidiFile, SmpteDivisionIgnoresTempo)
{
    // Each row gives a frame rate, the ticks in a frame, the length in ticks and the expected
    // milliseconds. For 24 frames of 2 ticks, 480 ticks / 48 a second is 10 seconds.
    struct Case {
        std::uint8_t fps;
        std::uint8_t ticksPerFrame;
        std::uint32_t ticks;
        std::uint64_t ms;
    };
    const Case cases[] = {
        {25, 40, 2500, 2500},  // 1000 ticks a second
        {24, 2, 480, 10000},
        {30, 100, 4500, 1500},
        {29, 100, 2997, 999},  // 30 drop-frame: 999999 us
    };
    for (const Case& c : cases) {
        CTrack t;
        // The tempo differs from the default on purpose: if it were applied to a frame-based
        // division, the lengths would come out wrong.
        t.Tempo(0, 250000).Note(0, 0x90, 60, 100).Note(c.ticks, 0x80, 60, 0).End(0);
        // The high byte is the negated frame rate in two's complement and the low byte the ticks
        // per frame: 25 and 40 give 0xE7 and 0x28, so 0xE728.
        const std::uint16_t division =
            std::uint16_t((std::uint8_t(-int(c.fps)) << 8) | c.ticksPerFrame);
        EXPECT_EQ(LengthMs(File(0, division, {t})), c.ms) << int(c.fps);
    }
}

TEST(MidiFile, Format2PlaysItsPatternsOneAfterAnother)
{
    CTrack fast;
    fast.Tempo(0, 250000).Note(0, 0x90, 60, 100).Note(480, 0x80, 60, 0).End(0);
    CTrack plain;  // its own tempo map: the default tempo again
    plain.Note(0, 0x90, 62, 100).Note(480, 0x80, 62, 0).End(0);
    CMidiFile file;
    const TBytes bytes = File(2, 480, {fast, plain});
    ASSERT_TRUE(file.Parse(bytes.data(), bytes.size()));
    ASSERT_EQ(file.Events().size(), 4u);
    // The second pattern starts where the first one ended, after 480 ticks at 250000 us a quarter.
    // Its own 480 ticks take 500000 us, which makes 750000 us in all.
    EXPECT_EQ(file.Events()[2].timeUs, 250000u);
    EXPECT_EQ(file.LengthMs(), 750u);
    std::uint64_t us = 0;
    EMidiError error;
    ASSERT_TRUE(CMidiFile::MeasureLength(bytes.data(), bytes.size(), us, error));
    EXPECT_EQ(us, 750000u);
}

TEST(MidiFile, SkipsUnknownChunksAndReadsARiffWrapper)
{
    CTrack t;
    t.Note(0, 0x90, 60, 100).Note(960, 0x80, 60, 0).End(0);
    TBytes smf = Header(0, 1, 480);
    // A chunk of an unknown type with a big-endian length of 2 stands between the header and the
    // track. It must be stepped over and must not count as the one declared track.
    smf.insert(smf.end(), {'X', 'f', 'o', 'o', 0, 0, 0, 2, 1, 2});
    AppendTrack(smf, t);
    EXPECT_EQ(LengthMs(smf), 1000u);

    // The RIFF size field is left at zero, so reading has to get by without it and rely on the
    // size of the data chunk.
    TBytes riff = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'R', 'M', 'I', 'D', 'd', 'a', 't', 'a'};
    const std::uint32_t n = std::uint32_t(smf.size());
    // RIFF sizes are stored low byte first, unlike the big-endian lengths inside the MIDI data.
    for (int shift = 0; shift < 32; shift += 8) riff.push_back(std::uint8_t(n >> shift));
    riff.insert(riff.end(), smf.begin(), smf.end());
    EXPECT_EQ(LengthMs(riff), 1000u);

    // An odd-sized last chunk whose pad byte would lie past the end of the file.
    const TBytes padded = {'R', 'I', 'F', 'F', 0,   0, 0, 0, 'R', 'M', 'I',
                           'D', 'j', 'u', 'n', 'k', 1, 0, 0, 0,   7};
    CMidiFile file;
    EXPECT_FALSE(file.Parse(padded.data(), padded.size()));
    std::uint64_t us = 0;
    EMidiError error;
    EXPECT_FALSE(CMidiFile::MeasureLength(padded.data(), padded.size(), us, error));
}

TEST(MidiFile, HostileFilesAreErrors)
{
    CTrack good;
    good.Note(0, 0x90, 60, 100).End(0);
    const TBytes header = Header(0, 1, 480);
    // Puts raw event bytes into a track behind a valid header, so that the expected error can come
    // only from the events.
    auto withTrack = [&](const TBytes& raw) {
        CTrack t;
        t.Raw(raw);
        return File(0, 480, {t});
    };
    // The track declares 0xFFFFFFF0 bytes and two follow. The declared length has to be checked
    // against the bytes that are left before it is used.
    auto hugeTrack = [&] {
        TBytes out = header;
        out.insert(out.end(), {'M', 'T', 'r', 'k', 0xFF, 0xFF, 0xFF, 0xF0, 0x00, 0x90});
        return out;
    };
    // Each delta is the largest that four bytes can hold, 2^28 - 1 = 268435455 ticks. 300 of them
    // come to about 80 billion ticks, more than 32 bits can count.
    TBytes endless;  // deltas that add up past any real song
    for (int i = 0; i < 300; ++i)
        endless.insert(endless.end(), {0xFF, 0xFF, 0xFF, 0x7F, 0x90, 60, 1});
    struct Case {
        const char* name;
        TBytes bytes;
        EMidiError error;
    };
    // Truncated stands for data that ends before a declared or required length, BadData for bytes
    // that are present but break the format, and Unsupported for well-formed headers with a format
    // or division that is not handled.
    const std::vector<Case> cases = {
        {"empty", {}, EMidiError::NotMidi},
        {"text", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'}, EMidiError::NotMidi},
        {"header only", {'M', 'T', 'h', 'd'}, EMidiError::NotMidi},
        {"huge header",
         {'M', 'T', 'h', 'd', 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 1, 1, 0xE0},
         EMidiError::Truncated},
        {"short header", {'M', 'T', 'h', 'd', 0, 0, 0, 2, 0, 0}, EMidiError::BadData},
        {"missing track", header, EMidiError::Truncated},
        {"65535 tracks declared", Header(1, 65535, 480), EMidiError::Truncated},
        {"huge track chunk", hugeTrack(), EMidiError::Truncated},
        {"five-byte delta", withTrack({0x81, 0x81, 0x81, 0x81, 0x01, 0x90, 60, 1}),
         EMidiError::BadData},
        {"delta at end", withTrack({0x81}), EMidiError::Truncated},
        {"data without status", withTrack({0x00, 60, 100}), EMidiError::BadData},
        {"truncated note", withTrack({0x00, 0x90, 60}), EMidiError::Truncated},
        {"data byte with high bit", withTrack({0x00, 0x90, 60, 0x80}), EMidiError::BadData},
        {"huge meta length", withTrack({0x00, 0xFF, 0x01, 0x8F, 0xFF, 0xFF, 0x7F, 'x'}),
         EMidiError::Truncated},
        {"meta without type", withTrack({0x00, 0xFF}), EMidiError::Truncated},
        {"sysex past the end", withTrack({0x00, 0xF0, 0x10, 0x01}), EMidiError::Truncated},
        {"real-time byte", withTrack({0x00, 0xF8}), EMidiError::BadData},
        {"format 3", File(3, 480, {good}), EMidiError::Unsupported},
        {"zero division", File(0, 0, {good}), EMidiError::Unsupported},
        {"zero ticks per frame", File(0, 0xE700, {good}), EMidiError::Unsupported},
        {"endless deltas", withTrack(endless), EMidiError::TooLong},
        {"riff with a short data chunk",
         {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'R', 'M', 'I', 'D', 'd', 'a', 't', 'a', 0xFF, 0, 0, 0},
         EMidiError::Truncated},
    };
    for (const Case& c : cases) {
        CMidiFile file;
        EXPECT_FALSE(file.Parse(c.bytes.data(), c.bytes.size())) << c.name;
        EXPECT_EQ(file.Error(), c.error) << c.name;
        // A failed parse leaves no partial list, even where valid notes came before the error, as
        // in the endless deltas.
        EXPECT_TRUE(file.Events().empty()) << c.name;
        std::uint64_t us = 0;
        EMidiError error;
        EXPECT_FALSE(CMidiFile::MeasureLength(c.bytes.data(), c.bytes.size(), us, error)) << c.name;
        // The length-only pass has to give the same error as the full parse, not just fail as
        // well.
        EXPECT_EQ(error, c.error) << c.name;
    }
}

TEST(MidiFile, RandomDamageNeverCrashes)
{
    CTrack conductor;
    conductor.Tempo(0, 400000).Meta(0, 0x03, "name").End(0);
    CTrack notes;
    // Only the first note carries a status byte. The other 39 depend on it through running status,
    // so damage to one byte can change how a long stretch is read.
    for (int i = 0; i < 40; ++i) notes.Note(i ? 30 : 0, 0x90, std::uint8_t(50 + i), 90, i > 0);
    notes.Sysex(0, 0xF0, {1, 2, 3, 0xF7}).End(10);
    const TBytes original = File(1, 192, {conductor, notes});
    // The fixed seed makes every run damage the same bytes, so a failure can be repeated.
    std::mt19937 random(1234);
    for (int round = 0; round < 3000; ++round) {
        TBytes bytes = original;
        const int flips = 1 + int(random() % 4);
        for (int i = 0; i < flips; ++i) bytes[random() % bytes.size()] = std::uint8_t(random());
        // Every third round also cuts the file to a strictly shorter length, which may be zero.
        if (round % 3 == 0) bytes.resize(random() % bytes.size());
        CMidiFile file;
        if (file.Parse(bytes.data(), bytes.size())) {
            // Damaged bytes may still form a valid file. In that case no event may lie after the
            // reported end.
            for (const SMidiEvent& e : file.Events()) ASSERT_LE(e.timeUs, file.LengthUs());
        } else {
            ASSERT_NE(file.Error(), EMidiError::None);
        }
    }
}

TEST(MidiFile, LoadReportsUnreadableFiles)
{
    CMidiFile file;
    EXPECT_FALSE(file.Load("/nonexistent/dir/x.mid"));
    EXPECT_EQ(file.Error(), EMidiError::ReadFailed);
}

TEST(MidiFile, LengthOnlyPassAgreesOnLongRunningStatusRuns)
{
    // Long runs take the block-at-a-time path of the length-only pass.
    // (LengthMs itself checks that both passes agree.) 199970 ms: 9999 pairs of 24-tick
    // notes at 400000 us a quarter of 480 ticks, the first pair without its opening delta.
    EXPECT_EQ(LengthMs(LargeFile(60000)), 199970u);
    CTrack programs;  // one data byte each, deltas of every size up to 127 and beyond
    programs.Program(0, 3, 1);
    std::uint64_t ticks = 0;
    // Built by hand without status bytes: each entry is a delta and one data byte, continuing the
    // program change above by running status.
    TBytes run;
    for (std::uint32_t i = 0; i < 5000; ++i) {
        // Every 97th delta is 300, which takes two bytes. The others run from 0 to 127 and take
        // one, so the two sizes alternate irregularly within the run.
        const std::uint32_t delta = i % 97 == 0 ? 300 : i % 128;
        VarLen(run, delta);
        run.push_back(std::uint8_t(i % 128));
        ticks += delta;
    }
    programs.Raw(run);
    programs.End(0);
    // The expected value is computed in one step from the tick total, so any rounding error
    // gathered along the run would show.
    EXPECT_EQ(LengthMs(File(0, 480, {programs})), ticks * 500000 / 480 / 1000);
}
