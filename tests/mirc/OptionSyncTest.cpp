// The option sync batch byte for byte, its hand-over, and the start-up hand-shake.
#include "fakes/CFakeDdeClient.h"
#include "fakes/CFakePrompter.h"
#include "fakes/TempFolder.h"

#include "library/MediaKinds.h"
#include "mirc/CMircChannel.h"
#include "mirc/OptionSync.h"
#include "platform/posix/CPosixFileSystem.h"
#include "player/CJinglorSettings.h"

#include <gtest/gtest.h>

namespace {

// Checks how settings become a file of mIRC commands and how that file reaches the script.
// UpdateOptions writes the batch to jgt_out.tmp in the program directory and then pokes one
// command naming that path; if the file cannot be opened, a box appears instead of the poke. The
// fixture gives the channel a real file system in a temporary folder, a client that records pokes
// and a prompter that records boxes. Tests change settings_, make the call, then compare the batch
// read back from disk with the recorded pokes and prompts.
class OptionSyncTest : public ::testing::Test {
protected:
    OptionSyncTest()
    {
        channel_.SetClient(&client_);
        channel_.SetProgramDirectory(folder_.Dir());
        channel_.SetServiceName("mIRC");
    }

    // The file name is appended to Dir() with no separator between, so Dir() has to end in a
    // slash. The read is checked with EXPECT_TRUE because a fatal ASSERT cannot be used in a
    // function that returns a value.
    std::string Batch() const
    {
        std::string bytes;
        EXPECT_TRUE(fs_.ReadFile(folder_.Dir() + "jgt_out.tmp", bytes));
        return bytes;
    }

    // The order matters: members are built from top to bottom and destroyed in reverse. The
    // channel is given the addresses of the file system, the prompter and the client, so it has to
    // come after them and go before them.
    CTempFolder folder_;
    CPosixFileSystem fs_{GetFileType};
    CFakePrompter prompter_;
    CFakeDdeClient client_;
    CMircChannel channel_{SPlatform{&fs_, &prompter_}, "7.17"};
    CJinglorSettings settings_;
};

// Play[0] is the one setting changed here, so the remaining lines show the defaults: random pick
// and colour are on, the other flags off. An empty text setting still gets its line, which then
// ends in a blank before the line break. An empty incoming directory gives no jg_dirincoming line;
// two commands take its place, one that sets the default and one that makes the script send
// UpdateOptions back to the named service.
TEST_F(OptionSyncTest, DefaultOptionsWithoutIncomingDirectoryAskTheScriptForOne)
{
    settings_.Play[0] = 1;
    ASSERT_TRUE(UpdateOptions(channel_, settings_, "mirc2"));
    EXPECT_EQ(Batch(), "/set % $+ jg_version v7.17\r\n"
                       "/set % $+ jg_play_midi $true\r\n"
                       "/set % $+ jg_play_mods $false\r\n"
                       "/set % $+ jg_play_mp3s $false\r\n"
                       "/set % $+ jg_play_rams $false\r\n"
                       "/set % $+ jg_areq_midi $false\r\n"
                       "/set % $+ jg_areq_mods $false\r\n"
                       "/set % $+ jg_areq_mp3s $false\r\n"
                       "/set % $+ jg_areq_rams $false\r\n"
                       "/set % $+ jg_show_midi $false\r\n"
                       "/set % $+ jg_show_mods $false\r\n"
                       "/set % $+ jg_show_mp3s $false\r\n"
                       "/set % $+ jg_show_rams $false\r\n"
                       "/set % $+ jg_localinfo $false\r\n"
                       "/set % $+ jg_rcmode $false\r\n"
                       "/set % $+ jg_randomize $true\r\n"
                       "/set % $+ jg_acceptreq $false\r\n"
                       "/set % $+ jg_showcolor $true\r\n"
                       "/set % $+ jg_modplayer \r\n"
                       "/set % $+ jg_mp3player \r\n"
                       "/set % $+ jg_ramplayer \r\n"
                       "/set % $+ jg_channels \r\n"
                       "/set % $+ jg_targetwin \r\n"
                       "/jg_setDirIncomingDefault\r\n"
                       "/jg_sendDDE UpdateOptions mirc2\r\n");
    // The poke goes to "mirc2", the service passed in the call, and not to the "mIRC" the fixture
    // set on the channel.
    ASSERT_EQ(client_.pokes.size(), 1u);
    EXPECT_EQ(client_.pokes[0].service, "mirc2");
    EXPECT_EQ(client_.pokes[0].data, "/jg_DDEevent " + folder_.Dir() + "jgt_out.tmp");
    EXPECT_TRUE(prompter_.prompts.empty());
}

// A pipe is replaced by a broken bar when it stands alone or begins a word, as in "|x". Between
// other characters, as in "a|b", it stays, so an ordinary service name goes through unchanged.
TEST_F(OptionSyncTest, AServiceNameThatCouldEndTheCommandIsWrittenSafely)
{
    struct Case {
        const char* service;
        const char* line;
    };
    const Case cases[] = {
        {"|", "/jg_sendDDE UpdateOptions \xC2\xA6\r\n"},
        {"|x", "/jg_sendDDE UpdateOptions \xC2\xA6x\r\n"},
        {"a|b", "/jg_sendDDE UpdateOptions a|b\r\n"},
        {"mIRC", "/jg_sendDDE UpdateOptions mIRC\r\n"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(UpdateOptions(channel_, settings_, c.service));
        // The incoming directory is empty in this test, so the batch ends with the /jg_sendDDE
        // line. Searching from the back and taking the rest compares that line and its line break,
        // and would also show anything written after it.
        const std::string batch = Batch();
        EXPECT_EQ(batch.substr(batch.rfind("/jg_sendDDE")), c.line) << c.service;
    }
}

// The four settings put the pipe in the middle, at the end, at the start and inside a word. The
// first three have to change, because a free-standing pipe would end the /set command and start a
// new one from the rest of the text.
TEST_F(OptionSyncTest, ATextSettingNeverEndsItsSetCommand)
{
    settings_.DirIncoming = "/home/u/a | b/";
    settings_.Players[1] = "/opt/x |";
    settings_.Channels = "| #a";
    settings_.TargetWindow = "#a|b";
    ASSERT_TRUE(UpdateOptions(channel_, settings_, "mIRC"));
    const std::string batch = Batch();
    EXPECT_NE(batch.find("/set % $+ jg_dirincoming /home/u/a \xC2\xA6 b/\r\n"), std::string::npos)
        << batch;
    EXPECT_NE(batch.find("/set % $+ jg_modplayer /opt/x \xC2\xA6\r\n"), std::string::npos) << batch;
    EXPECT_NE(batch.find("/set % $+ jg_channels \xC2\xA6 #a\r\n"), std::string::npos) << batch;
    // A "|" inside a word separates nothing and stays.
    EXPECT_NE(batch.find("/set % $+ jg_targetwin #a|b\r\n"), std::string::npos) << batch;
    EXPECT_EQ(batch.find(" | "), std::string::npos);
}

TEST_F(OptionSyncTest, EveryFlagAndTextSettingHasItsLine)
{
    // Play is on for all four kinds, while AutoRequest runs 0, 1, 0, 1 and Broadcast 1, 0, 1, 0.
    // The opposite patterns make a mix-up between these two groups, or a shift by one kind, show
    // in the batch.
    for (int k = 0; k < 4; ++k) {
        settings_.Play[k] = k == 1 ? 5 : 1;  // any value but 0 is true
        settings_.AutoRequest[k] = k % 2;
        settings_.Broadcast[k] = 1 - k % 2;
    }
    settings_.LocalDisplay = 1;
    settings_.RemoteControl = 1;
    settings_.RandomPick = 0;
    settings_.AcceptRequests = 1;
    settings_.ColorBroadcast = 0;
    // Players 1 to 3 become the mod, mp3 and ram player lines. Index 0 is left alone, as the batch
    // has no player line for midi. Blanks inside a path or before an option are written as they
    // are, without quotes.
    settings_.Players[1] = "/usr/bin/xmp -q";
    settings_.Players[2] = "/opt/my player/mpg123";
    settings_.Players[3] = "/usr/bin/mpv";
    settings_.Channels = "#jukebox #music";
    settings_.TargetWindow = "-a";
    settings_.DirIncoming = "/home/u/incoming/";
    ASSERT_TRUE(UpdateOptions(channel_, settings_, "mIRC"));
    EXPECT_EQ(Batch(), "/set % $+ jg_version v7.17\r\n"
                       "/set % $+ jg_play_midi $true\r\n"
                       "/set % $+ jg_play_mods $true\r\n"
                       "/set % $+ jg_play_mp3s $true\r\n"
                       "/set % $+ jg_play_rams $true\r\n"
                       "/set % $+ jg_areq_midi $false\r\n"
                       "/set % $+ jg_areq_mods $true\r\n"
                       "/set % $+ jg_areq_mp3s $false\r\n"
                       "/set % $+ jg_areq_rams $true\r\n"
                       "/set % $+ jg_show_midi $true\r\n"
                       "/set % $+ jg_show_mods $false\r\n"
                       "/set % $+ jg_show_mp3s $true\r\n"
                       "/set % $+ jg_show_rams $false\r\n"
                       "/set % $+ jg_localinfo $true\r\n"
                       "/set % $+ jg_rcmode $true\r\n"
                       "/set % $+ jg_randomize $false\r\n"
                       "/set % $+ jg_acceptreq $true\r\n"
                       "/set % $+ jg_showcolor $false\r\n"
                       "/set % $+ jg_modplayer /usr/bin/xmp -q\r\n"
                       "/set % $+ jg_mp3player /opt/my player/mpg123\r\n"
                       "/set % $+ jg_ramplayer /usr/bin/mpv\r\n"
                       "/set % $+ jg_channels #jukebox #music\r\n"
                       "/set % $+ jg_targetwin -a\r\n"
                       "/set % $+ jg_dirincoming /home/u/incoming/\r\n");
}

// Seventeen is four kinds times three groups (play, request, show), which makes 12, plus the five
// single flags. Random pick and colour have to be cleared by hand because they start switched on.
TEST_F(OptionSyncTest, AllFlagsOffGiveSeventeenFalseLines)
{
    CJinglorSettings off;
    off.RandomPick = 0;
    off.ColorBroadcast = 0;
    // Formatting is called directly here, without channel or file. The lines come back without
    // their line breaks, which is why the checks below compare bare line ends.
    const std::vector<std::string> lines = FormatOptionBatch(off, "mIRC", "8.0");
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "/set % $+ jg_version v8.0");
    int falses = 0;
    // The suffix " $false" has seven characters. The length test comes first because size() is
    // unsigned, and subtracting 7 from a shorter line would wrap round to a huge position.
    for (const std::string& line : lines)
        if (line.size() > 7 && line.compare(line.size() - 7, 7, " $false") == 0) ++falses;
    EXPECT_EQ(falses, 17);
}

// The old batch is a single command without a line break. A search from the back that starts at
// position 0 can match nowhere but at the very beginning, so a result of 0 means the new batch
// starts the file and nothing of the old one stands before it.
TEST_F(OptionSyncTest, AnOldBatchIsReplacedNotAppendedTo)
{
    ASSERT_TRUE(fs_.WriteFileInPlace(folder_.Dir() + "jgt_out.tmp", "//jg_queuedone -a", false));
    settings_.DirIncoming = "/in/";
    ASSERT_TRUE(UpdateOptions(channel_, settings_, "mIRC"));
    EXPECT_EQ(Batch().rfind("/set % $+ jg_version v7.17\r\n", 0), 0u);
}

// The folder "gone/" is never created, so opening the batch for writing fails. The call then has
// to return false and show a single box with an Ok button, and no poke may go out, since the
// script would be sent to a file that is not there.
TEST_F(OptionSyncTest, ABatchThatCannotBeOpenedIsReportedAndNotHandedOver)
{
    channel_.SetProgramDirectory(folder_.Dir() + "gone/");
    EXPECT_FALSE(UpdateOptions(channel_, settings_, "mIRC"));
    ASSERT_EQ(prompter_.prompts.size(), 1u);
    EXPECT_EQ(prompter_.LastText(), "ERROR: Unable to open temporary file for writing.");
    EXPECT_EQ(prompter_.prompts[0].buttons, EPromptButtons::Ok);
    EXPECT_TRUE(client_.pokes.empty());
}

// The order is part of the check: the options are handed over before /jg_DDEstartup, so the script
// can have its variables when it starts. Both pokes go to the channel's own service name, and the
// same name is written into the batch for the reply.
TEST_F(OptionSyncTest, HandshakeSendsTheOptionsAndThenStartup)
{
    SendStartupHandshake(channel_, settings_);
    EXPECT_EQ(client_.PokedData(), (std::vector<std::string>{
                                       "/jg_DDEevent " + folder_.Dir() + "jgt_out.tmp",
                                       "/jg_DDEstartup",
                                   }));
    for (const auto& poke : client_.pokes) EXPECT_EQ(poke.service, "mIRC");
    EXPECT_NE(Batch().find("/jg_sendDDE UpdateOptions mIRC\r\n"), std::string::npos);
}

// With the service name cleared there is nobody to address. The hand-shake then ends quietly, with
// neither a poke nor a box.
TEST_F(OptionSyncTest, HandshakeWithoutServiceNameSendsNothing)
{
    channel_.ClearServiceName();
    SendStartupHandshake(channel_, settings_);
    EXPECT_TRUE(client_.pokes.empty());
    EXPECT_TRUE(prompter_.prompts.empty());
}

}  // namespace
