// The DDE topics served from start-up on: "version", "UpdateOptions", "SetServiceName".
#include "TempFolder.h"
#include "fakes/CFakeDdeClient.h"
#include "fakes/CFakePrompter.h"

#include "app/CStartupDdeHandler.h"
#include "mirc/CMircChannel.h"
#include "platform/posix/CPosixFileSystem.h"
#include "player/CJinglorSettings.h"

#include <gtest/gtest.h>

namespace {

// Drives the start-up DDE handler with a real channel, a fake client that records outgoing pokes
// and a temporary program directory. Requests are judged by their returned text, pokes by what
// reaches the client, the channel's service name or the batch file on disk.
class StartupDdeHandlerTest : public ::testing::Test {
protected:
    StartupDdeHandlerTest()
    {
        channel_.SetClient(&client_);
        channel_.SetProgramDirectory(folder_.Dir());
    }

    CTempFolder folder_;
    CPosixFileSystem fs_;
    CFakePrompter prompter_;
    CFakeDdeClient client_;
    // Members are built in the order declared, so this must follow the file system and prompter
    // whose addresses it takes, and precede the handler that is given it.
    CMircChannel channel_{SPlatform{&fs_, &prompter_}};
    CJinglorSettings settings_;
    CStartupDdeHandler handler_{channel_, settings_};
};

TEST_F(StartupDdeHandlerTest, VersionWithoutRegardToCaseElseNull)
{
    EXPECT_EQ(handler_.OnRequest("version", ""), std::optional<std::string>("v7.17"));
    EXPECT_EQ(handler_.OnRequest("VERSION", "x"), std::optional<std::string>("v7.17"));
    EXPECT_EQ(handler_.OnRequest("foo", ""), std::optional<std::string>("$null"));
}

TEST_F(StartupDdeHandlerTest, UpdateOptionsGoesToTheReplyService)
{
    // The channel's own service differs from the one in the poke's data, so the reply to mirc2
    // shows that the data decides.
    channel_.SetServiceName("mIRC");
    EXPECT_TRUE(handler_.OnPoke("updateoptions", "", "mirc2"));
    ASSERT_EQ(client_.pokes.size(), 1u);
    EXPECT_EQ(client_.pokes[0].service, "mirc2");
    EXPECT_EQ(client_.pokes[0].data, "/jg_DDEevent " + folder_.Dir() + "jgt_out.tmp");
    std::string batch;
    ASSERT_TRUE(fs_.ReadFile(folder_.Dir() + "jgt_out.tmp", batch));
    // The poke only names the batch file; the command itself is inside it.
    EXPECT_NE(batch.find("/jg_sendDDE UpdateOptions mirc2\r\n"), std::string::npos);
}

TEST_F(StartupDdeHandlerTest, SetServiceNameTakesTheWholeDataAndEveryPokeIsAcknowledged)
{
    EXPECT_TRUE(handler_.OnPoke("SetServiceName", "", "mIRC two"));
    EXPECT_EQ(channel_.GetServiceName(), "mIRC two");
    // An unknown topic is acknowledged too, and neither poke sends anything out.
    EXPECT_TRUE(handler_.OnPoke("foo", "bar", "baz"));
    EXPECT_TRUE(client_.pokes.empty());
}

}  // namespace
