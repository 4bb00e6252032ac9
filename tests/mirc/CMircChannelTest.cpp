// The command channel: what each send pokes, the unreachable flag, the batch hand-over and
// the DDE status text.
#include "fakes/CFakeDdeClient.h"

#include "mirc/CMircChannel.h"

#include <gtest/gtest.h>

namespace {

using STx = CFakeDdeClient::STransaction;

// Both objects are rebuilt for each test. The channel holds a pointer to the fake, so client_ is
// declared first and is destroyed last. The name set here is the one that a send's service is
// compared with when no server answers.
class MircChannelTest : public ::testing::Test {
protected:
    MircChannelTest()
    {
        channel_.SetClient(&client_);
        channel_.SetServiceName("mIRC");
    }

    CFakeDdeClient client_;
    CMircChannel channel_;
};

TEST_F(MircChannelTest, OneCommandIsOnePokeOnTheTopicAndItemCommand)
{
    channel_.SendMircCommand("mIRC", "/echo -a hello");
    // The same text goes out again, so a channel that dropped repeats would fail here.
    channel_.SendMircCommand("mIRC", "/echo -a hello");
    ASSERT_EQ(client_.pokes.size(), 2u);  // each send is a conversation of its own
    EXPECT_EQ(client_.pokes[0], (STx{"mIRC", "command", "command", "/echo -a hello"}));
    EXPECT_EQ(client_.pokes[1], client_.pokes[0]);
}

TEST_F(MircChannelTest, ALongCommandIsSentWhole)
{
    // The line is 9 + 5000 = 5009 characters, and the poke must carry all of them. The service is
    // the one passed to the call, not the name set in the fixture.
    const std::string longLine = "/echo -a " + std::string(5000, 'x');
    channel_.SendMircCommand("other", longLine);
    ASSERT_EQ(client_.pokes.size(), 1u);
    EXPECT_EQ(client_.pokes[0].data, longLine);
}

TEST_F(MircChannelTest, AnEmptyServiceSendsNothingAndLeavesTheFlag)
{
    // The flag is raised first, because only a raised flag can show that the empty-service send
    // does not clear it. The one poke counted below is from the first send.
    client_.fallback = EDdeStatus::NoServer;
    channel_.SendMircCommand("mIRC", "/x");
    ASSERT_TRUE(channel_.IsUnreachable());
    channel_.SendMircCommand("", "/x");
    EXPECT_EQ(client_.pokes.size(), 1u);
    EXPECT_TRUE(channel_.IsUnreachable());
}

TEST_F(MircChannelTest, WithoutDdeNothingIsSent)
{
    channel_.SetClient(nullptr);
    channel_.SendMircCommand("mIRC", "/x");
    EXPECT_TRUE(client_.pokes.empty());
    EXPECT_FALSE(channel_.IsUnreachable());
}

// One step of a case: the status the fake is given for the send, and the flag expected right after
// it.
struct SSend {
    const char* service;
    EDdeStatus status;
    bool unreachableAfter;
};

struct SFlagCase {
    const char* name;
    std::vector<SSend> sends;
};

// NoServer raises the flag only at the set service name; at another service it changes nothing,
// whether the flag was up or down. Ok clears it from either service, and Failed clears it too,
// since a server was there to answer.
TEST_F(MircChannelTest, UnreachableFlagFollowsTheLastSend)
{
    const SFlagCase cases[] = {
        {"no server at the mIRC name sets it", {{"mIRC", EDdeStatus::NoServer, true}}},
        {"the name compares without case", {{"MIRC", EDdeStatus::NoServer, true}}},
        {"no server at a reply service does not set it", {{"mirc2", EDdeStatus::NoServer, false}}},
        {"a success clears it",
         {{"mIRC", EDdeStatus::NoServer, true}, {"mIRC", EDdeStatus::Ok, false}}},
        {"a success at a reply service clears it",
         {{"mIRC", EDdeStatus::NoServer, true}, {"mirc2", EDdeStatus::Ok, false}}},
        {"a failed reply send leaves it set",
         {{"mIRC", EDdeStatus::NoServer, true}, {"mirc2", EDdeStatus::NoServer, true}}},
        {"a server that answered but failed the poke clears it",
         {{"mIRC", EDdeStatus::NoServer, true}, {"mIRC", EDdeStatus::Failed, false}}},
    };
    for (const SFlagCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh pair for each case keeps the flag and leftover statuses from leaking into the
        // next one.
        CFakeDdeClient client;
        CMircChannel channel;
        channel.SetClient(&client);
        channel.SetServiceName("mIRC");
        for (const SSend& s : c.sends) {
            client.statuses.push_back(s.status);
            channel.SendMircCommand(s.service, "/echo -a x");
            EXPECT_EQ(channel.IsUnreachable(), s.unreachableAfter) << s.service;
        }
        // A failed send still counts as one poke, so this also rules out retries.
        EXPECT_EQ(client.pokes.size(), c.sends.size());
    }
}

TEST_F(MircChannelTest, ALineBreakNeverReachesMirc)
{
    // The length is explicit because the text holds a NUL, at which a plain literal would be cut:
    // 15 + 2 + 5 + 1 + 1 = 24. CR, LF and NUL each become one space, so the length stays 24.
    channel_.SendMircCommand("mIRC", std::string("/.notice bob hi\r\n/quit\0x", 24));
    ASSERT_EQ(client_.pokes.size(), 1u);
    EXPECT_EQ(client_.pokes[0].data, "/.notice bob hi  /quit x");
}

TEST_F(MircChannelTest, AttentionLineIsBoldColourFourInTheActiveWindow)
{
    channel_.NotifyMircAttention("mirc2");
    ASSERT_EQ(client_.pokes.size(), 1u);
    EXPECT_EQ(client_.pokes[0].service, "mirc2");
    // The literal is split after \x03 because a hex escape takes every hex digit that follows, so
    // the 4 would become part of it.
    EXPECT_EQ(client_.pokes[0].data,
              std::string("/echo -a \x03") +
                  "4\x02*** Jinglor needs your attention!  Please switch windows.");
}

TEST_F(MircChannelTest, HandOverNamesTheBatchWithEachAliasSpelling)
{
    // The directory ends in a slash, and the path shows no second one added.
    channel_.SetProgramDirectory("/home/u/jg/");
    EXPECT_EQ(channel_.BatchPath(), "/home/u/jg/jgt_out.tmp");
    channel_.HandOverBatch("mIRC", EBatchAlias::OptionSync);
    channel_.HandOverBatch("mIRC", EBatchAlias::Announcement);
    channel_.HandOverBatch("mirc2", EBatchAlias::QueueDone);
    // The aliases differ in letter case and in the leading slashes, and this comparison is exact,
    // so each spelling must be kept.
    EXPECT_EQ(client_.PokedData(), (std::vector<std::string>{
                                       "/jg_DDEevent /home/u/jg/jgt_out.tmp",
                                       "/jg_ddeevent /home/u/jg/jgt_out.tmp",
                                       "//jg_ddeevent /home/u/jg/jgt_out.tmp",
                                   }));
    EXPECT_EQ(client_.pokes[2].service, "mirc2");
}

TEST_F(MircChannelTest, EmptyProgramDirectoryNamesTheBatchAlone)
{
    // No slash may be put in front here, or the name would point at the root directory.
    channel_.SetProgramDirectory("");
    EXPECT_EQ(channel_.BatchPath(), "jgt_out.tmp");
}

// Each refresh gives the text the label is set to, or nothing when it keeps its text.
using OptText = std::optional<std::string>;

// An empty optional means the label is left alone, while an optional holding "" means it is
// blanked. No client is set, as the text does not need one.
TEST(MircStatusText, ShowsTheServiceNameAndSetsTheLabelOnlyOnChange)
{
    CMircChannel channel;
    EXPECT_EQ(channel.RefreshStatusText(), OptText());  // no name: the empty label stays
    channel.SetServiceName("mIRC");
    EXPECT_EQ(channel.RefreshStatusText(), OptText("DDE Connection: \"mIRC\""));
    EXPECT_EQ(channel.RefreshStatusText(), OptText());
    EXPECT_EQ(channel.RefreshStatusText(), OptText());
    channel.ClearServiceName();
    EXPECT_EQ(channel.RefreshStatusText(), OptText(""));
    EXPECT_EQ(channel.RefreshStatusText(), OptText());
}

TEST(MircStatusText, BlinksWhileMircIsUnreachableAndStaysLitOnceASendGetsThrough)
{
    CFakeDdeClient client;
    CMircChannel channel;
    channel.SetClient(&client);
    // The flag follows whatever name is set, so a NoServer at "nobody" raises it just as one at
    // "mIRC" does.
    channel.SetServiceName("nobody");
    const OptText lit("DDE Connection: \"nobody\"");

    EXPECT_FALSE(channel.GetBlinkPhase());
    EXPECT_EQ(channel.RefreshStatusText(), lit);  // phase false -> true
    EXPECT_TRUE(channel.GetBlinkPhase());

    client.fallback = EDdeStatus::NoServer;
    channel.SendMircCommand("nobody", "/jg_DDEstartup");
    ASSERT_TRUE(channel.IsUnreachable());
    EXPECT_EQ(channel.RefreshStatusText(), OptText(""));  // dark
    EXPECT_EQ(channel.RefreshStatusText(), lit);          // lit again: the text was forgotten
    EXPECT_EQ(channel.RefreshStatusText(), OptText(""));
    EXPECT_EQ(channel.RefreshStatusText(), lit);

    channel.SetServiceName("mIRC");
    client.fallback = EDdeStatus::Ok;
    channel.SendMircCommand("mIRC", "/x");
    // The last refresh was lit, so a blink still running would give "" here. The new name shows at
    // once instead.
    EXPECT_EQ(channel.RefreshStatusText(), OptText("DDE Connection: \"mIRC\""));
    EXPECT_EQ(channel.RefreshStatusText(), OptText());
    // A blink cycle takes two refreshes, one dark and one lit, so two quiet ones in a row show
    // that it has stopped.
    EXPECT_EQ(channel.RefreshStatusText(), OptText());
}

}  // namespace
