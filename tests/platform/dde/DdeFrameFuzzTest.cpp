// The DDE frame reader's fuzz checks, run over seeded random streams so every test run
// exercises them without clang or libFuzzer: well-formed frame runs with lengths that lie,
// unknown kinds, truncations and trailing garbage, read whole and in pieces.
#include "fuzz/fuzz_dde_frames.cpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

using namespace std::string_literals;

namespace {

std::string Hex(const std::string& bytes)
{
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (std::size_t i = 0; i < bytes.size() && i < 48; ++i) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    if (bytes.size() > 48) out += "...";
    return out;
}

bool Behaves(const std::string& input)
{
    return DdeFrameReaderBehaves(reinterpret_cast<const std::uint8_t*>(input.data()), input.size());
}

std::string Header(char kind, std::uint32_t n)
{
    std::string h(1, kind);
    for (int shift = 24; shift >= 0; shift -= 8) h += static_cast<char>((n >> shift) & 0xFF);
    return h;
}

// A run of frames close enough to the real thing to get past the first header, with the
// faults a broken or hostile peer makes.
std::string MakeStream(std::mt19937& rng)
{
    auto pick = [&](std::uint32_t below) {
        return std::uniform_int_distribution<std::uint32_t>(0, below - 1)(rng);
    };
    static const std::string kinds = "CRPAN";
    std::string s(1, static_cast<char>(pick(256)));  // the piece size
    const std::uint32_t frames = pick(8);
    for (std::uint32_t f = 0; f < frames; ++f) {
        const char kind = pick(10) == 0 ? static_cast<char>(pick(256)) : kinds[pick(5)];
        std::uint32_t length =
            pick(50) == 0 ? static_cast<std::uint32_t>(CDdeWire::kMaxBodyBytes) - 1 + pick(3)
                          : pick(300);
        std::string body(std::min<std::uint32_t>(length, CDdeWire::kMaxBodyBytes + 1), '\0');
        for (char& c : body) c = static_cast<char>(pick(256));
        if (kind == CDdeWire::kPoke && !body.empty())
            body[0] = static_cast<char>(pick(2) ? pick(body.size()) : pick(256));
        const std::uint32_t roll = pick(20);
        if (roll == 0) length = static_cast<std::uint32_t>(rng());  // a length that lies wildly
        else if (roll == 1) length += 1;
        else if (roll == 2 && length > 0) length -= 1;
        s += Header(kind, length) + body;
    }
    if (pick(3) == 0 && s.size() > 1) s.resize(1 + pick(static_cast<std::uint32_t>(s.size())));
    if (pick(10) == 0) {
        for (std::uint32_t i = pick(20); i > 0; --i) s += static_cast<char>(pick(256));
    }
    return s;
}

}  // namespace

TEST(DdeFrameFuzz, HandPickedStreams)
{
    std::string maxPoke;
    ASSERT_TRUE(CDdeWire::PokeFrame(std::string(255, 'i'),
                                    std::string(CDdeWire::kMaxDataBytes, 'd'), maxPoke));
    const std::string cases[] = {
        "",
        "\x01"s,
        "\x00"
        "C"s,
        "\x00"
        "C\0\0\0\x07"
        "command"s,
        "\x04"s + CDdeWire::ConnectFrame("command") + CDdeWire::RequestFrame("x") + "GET /",
        "\x10"
        "P\0\x01\x01\x01"s,
        "\xFF"s + maxPoke,
        "\x00"s + maxPoke.substr(0, maxPoke.size() - 1),
        "\x02"
        "C\xFF\xFF\xFF\xFF"s,
    };
    for (const std::string& c : cases) EXPECT_TRUE(Behaves(c)) << Hex(c);
    // The entry point libFuzzer calls returns 0 on the same inputs (it aborts otherwise).
    for (const std::string& c : cases)
        EXPECT_EQ(LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(c.data()), c.size()),
                  0);
}

TEST(DdeFrameFuzz, SeededRandomStreams)
{
    std::mt19937 rng(0x4A474D44u);
    int withFrames = 0;
    for (int i = 0; i < 3000; ++i) {
        const std::string s = MakeStream(rng);
        ASSERT_TRUE(Behaves(s)) << "stream " << i << ": " << Hex(s);
        SDdeReadOutcome outcome;
        ReadDdeStream(s.substr(1), s.size(), outcome);
        if (!outcome.frames.empty()) ++withFrames;
    }
    // Most streams get past their first header, so the checks above saw real frames.
    EXPECT_GT(withFrames, 1500);
    for (int i = 0; i < 2000; ++i) {
        std::string s(std::uniform_int_distribution<int>(0, 64)(rng), '\0');
        for (char& c : s) c = static_cast<char>(rng());
        ASSERT_TRUE(Behaves(s)) << "bytes " << i << ": " << Hex(s);
    }
}
