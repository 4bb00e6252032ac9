// Tests of the .jgm archive encodings: string and count escapes, little-endian integers,
// and reads that stop at the end of the input.
#include "library/CArchive.h"

#include <gtest/gtest.h>

namespace {

// Checks the archive in both directions: a default-built CArchive collects written values, its
// bytes are compared with hand-written ones, and a second CArchive built from those bytes reads
// them back. Reads report success through their return value and hand the result over by
// reference. A read that runs out of input leaves the archive failed, and a later read on it fails
// too. This helper takes ints so that the tables can mix hex values, characters and zero bytes.
std::string Bytes(std::initializer_list<int> values)
{
    std::string s;
    for (int v : values) s.push_back(static_cast<char>(v));
    return s;
}

TEST(CArchive, StringLengthPrefixes)
{
    struct SCase {
        std::size_t length;
        std::string prefix;
    };
    // Lengths up to 254 take one byte; FF leads to a sixteen-bit length, and FF FF in that place
    // to a thirty-two-bit one. 300 is 0x012C, hence FF 2C 01. The writer changes to the long form
    // already at 65534, one below the FFFF marker.
    const SCase cases[] = {
        {0, Bytes({0x00})},
        {254, Bytes({0xFE})},
        {255, Bytes({0xFF, 0xFF, 0x00})},
        {300, Bytes({0xFF, 0x2C, 0x01})},
        {65533, Bytes({0xFF, 0xFD, 0xFF})},
        {65534, Bytes({0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00})},
        {70000, Bytes({0xFF, 0xFF, 0xFF, 0x70, 0x11, 0x01, 0x00})},
    };
    for (const SCase& c : cases) {
        const std::string text(c.length, 'q');
        CArchive out;
        out.WriteString(text);
        EXPECT_EQ(out.Bytes(), c.prefix + text) << c.length;

        CArchive in(out.Bytes());
        std::string back;
        ASSERT_TRUE(in.ReadString(back)) << c.length;
        EXPECT_EQ(back, text);
        EXPECT_EQ(in.Remaining(), 0u);
    }
}

TEST(CArchive, ReaderTakesTheShortFormOfFFFE)
{
    // Written in the long form, but the sixteen-bit form up to FFFE reads as well.
    const std::string text(0xFFFE, 'z');
    const std::string bytes = Bytes({0xFF, 0xFE, 0xFF}) + text;
    CArchive in(bytes);
    std::string back;
    ASSERT_TRUE(in.ReadString(back));
    EXPECT_EQ(back.size(), 0xFFFEu);
}

TEST(CArchive, CountEscape)
{
    struct SCase {
        std::uint32_t count;
        std::string bytes;
    };
    // Counts start at sixteen bits with FFFF as the escape, so 65534 stays short here although a
    // string of that length does not. 100000 is 0x186A0, hence A0 86 01 00 after the marker.
    const SCase cases[] = {
        {0, Bytes({0x00, 0x00})},
        {65534, Bytes({0xFE, 0xFF})},
        {65535, Bytes({0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00})},
        {100000, Bytes({0xFF, 0xFF, 0xA0, 0x86, 0x01, 0x00})},
    };
    for (const SCase& c : cases) {
        CArchive out;
        out.WriteCount(c.count);
        EXPECT_EQ(out.Bytes(), c.bytes) << c.count;
        CArchive in(out.Bytes());
        std::uint32_t back = 0;
        ASSERT_TRUE(in.ReadCount(back));
        EXPECT_EQ(back, c.count);
    }
}

TEST(CArchive, IntegersAreLittleEndian)
{
    CArchive out;
    out.WriteInt32(70);
    out.WriteInt32(-1);
    out.WriteUInt16(0x1234);
    EXPECT_EQ(out.Bytes(), Bytes({0x46, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0x34, 0x12}));
    CArchive in(out.Bytes());
    std::int32_t a = 0, b = 0;
    std::uint16_t c = 0;
    ASSERT_TRUE(in.ReadInt32(a) && in.ReadInt32(b) && in.ReadUInt16(c));
    EXPECT_EQ(a, 70);
    EXPECT_EQ(b, -1);
    EXPECT_EQ(c, 0x1234);
}

TEST(CArchive, ClaimedLengthsPastTheEndFailAndStayFailed)
{
    const std::string inputs[] = {
        Bytes({0x05, 'a', 'b'}),                                 // 5 claimed, 2 present
        Bytes({0xFF, 0x00}),                                     // 16-bit length cut off
        Bytes({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 'x'}),  // four billion claimed
        Bytes({0xFF, 0xFF, 0xFF, 0x01}),                         // 32-bit length cut off
        std::string(),
    };
    for (const std::string& input : inputs) {
        CArchive in(input);
        std::string text = "unchanged";
        EXPECT_FALSE(in.ReadString(text));
        // A failed read must leave the caller's string as it was, not emptied or half filled.
        EXPECT_EQ(text, "unchanged");
        EXPECT_TRUE(in.Failed());
        std::uint8_t byte = 0;
        EXPECT_FALSE(in.ReadByte(byte)) << "a failed archive reads nothing more";
    }
    const std::string cut = Bytes({0xFF, 0xFF, 0x01});
    CArchive shortCount(cut);
    std::uint32_t count = 7;
    EXPECT_FALSE(shortCount.ReadCount(count));
}

}  // namespace
