// The DDE socket frames: golden bytes, reading in pieces, and streams that must be dropped.
#include "platform/posix/CDdeWire.h"

#include <gtest/gtest.h>

#include <string>

using namespace std::string_literals;

// Checks the framing in both directions: the builders of CDdeWire against literal bytes, and
// CDdeFrameReader against streams cut or damaged in various ways. A frame is one kind letter, a
// four-byte big-endian length and the body, and a poke body starts with one byte that holds the
// item's length. A reader is fed with Append and then asked with Next until it has no whole frame
// left.
TEST(DdeWire, FramesHaveKindLengthAndBody)
{
    EXPECT_EQ(CDdeWire::ConnectFrame("command"), "C\0\0\0\x07"s
                                                 "command");
    EXPECT_EQ(CDdeWire::RequestFrame(""), "R\0\0\0\0"s);
    std::string poke;
    // The literal is split after \x03 because a hex escape swallows the hex digits that follow it,
    // so the 4 would become part of it.
    ASSERT_TRUE(CDdeWire::PokeFrame("command",
                                    "/echo \x03"
                                    "4hi\x7F\0"s,
                                    poke));
    // The length 0x14 is 20: one item length byte, 7 bytes of "command" and 12 of data, the
    // trailing NUL included.
    EXPECT_EQ(poke, "P\0\0\0\x14\x07"s
                    "command/echo \x03"
                    "4hi\x7F\0"s);
    // 300 is 0x012C, so the high byte comes first.
    EXPECT_EQ(CDdeWire::Frame('A', std::string(300, 'x')).substr(0, 5), "A\0\0\x01\x2C"s);
}

TEST(DdeWire, PokeFrameRefusesOverlongItemOrData)
{
    std::string frame;
    EXPECT_TRUE(CDdeWire::PokeFrame(std::string(255, 'i'), "", frame));
    EXPECT_FALSE(CDdeWire::PokeFrame(std::string(256, 'i'), "", frame));
    EXPECT_TRUE(CDdeWire::PokeFrame("i", std::string(CDdeWire::kMaxDataBytes, 'd'), frame));
    EXPECT_FALSE(CDdeWire::PokeFrame("i", std::string(CDdeWire::kMaxDataBytes + 1, 'd'), frame));
}

TEST(DdeWire, SplitPokeChecksTheItemLength)
{
    std::string item, data;
    ASSERT_TRUE(CDdeWire::SplitPoke("\x03"
                                    "abcdata"s,
                                    item, data));
    EXPECT_EQ(item, "abc");
    EXPECT_EQ(data, "data");
    // The length byte promises 9 bytes of item but only 3 follow.
    EXPECT_FALSE(CDdeWire::SplitPoke("\x09"
                                     "abc"s,
                                     item, data));
    EXPECT_FALSE(CDdeWire::SplitPoke("", item, data));
}

TEST(DdeFrameReader, ReassemblesFramesFromSingleBytes)
{
    std::string poke;
    ASSERT_TRUE(CDdeWire::PokeFrame("x", "\x01\x02\x03\x7F\0"s, poke));
    const std::string stream =
        CDdeWire::ConnectFrame("Topic") + poke + CDdeWire::RequestFrame("item");
    CDdeFrameReader reader;
    std::vector<std::pair<char, std::string>> got;
    char kind = 0;
    std::string body;
    for (char c : stream) {
        reader.Append(&c, 1);
        // One Append can complete more than one frame in general, so Next is called until it stops
        // returning Frame.
        while (reader.Next(kind, body) == CDdeFrameReader::EResult::Frame)
            got.emplace_back(kind, body);
    }
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0], std::make_pair('C', "Topic"s));
    EXPECT_EQ(got[1], std::make_pair('P', "\x01x\x01\x02\x03\x7F\0"s));
    EXPECT_EQ(got[2], std::make_pair('R', "item"s));
    EXPECT_EQ(reader.Buffered(), 0u);
}

TEST(DdeFrameReader, BreaksOnUnknownKindOrOversizeLength)
{
    struct Case {
        std::string bytes;
        CDdeFrameReader::EResult result;
    };
    const Case cases[] = {
        {"GET / HTTP/1.0\r\n", CDdeFrameReader::EResult::Broken},
        {"\0\0\0\0\0"s, CDdeFrameReader::EResult::Broken},
        {"C\xFF\xFF\xFF\xFF", CDdeFrameReader::EResult::Broken},
        {"P\0\x01\x01\x01"s, CDdeFrameReader::EResult::Broken},    // one byte over the bound
        {"P\0\x01\x01\x00"s, CDdeFrameReader::EResult::NeedMore},  // exactly the bound
        {"R\0\0"s, CDdeFrameReader::EResult::NeedMore},
    };
    // The table above spells the bound out as length bytes, so this stops the test if the constant
    // moves away from them.
    ASSERT_EQ(CDdeWire::kMaxBodyBytes, 0x010100u);
    for (const Case& c : cases) {
        CDdeFrameReader reader;
        reader.Append(c.bytes.data(), c.bytes.size());
        char kind = 0;
        std::string body;
        EXPECT_EQ(reader.Next(kind, body), c.result) << c.bytes;
    }
}
