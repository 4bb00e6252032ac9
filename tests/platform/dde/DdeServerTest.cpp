// CDdeServer answering the jinglor-dde tool (a separate process) and CDdeClient: reply and
// poke limits, acknowledgements, case of service names, modal boxes inside a poke.
#include "DdeTestSupport.h"

#include "platform/posix/CDdeClient.h"
#include "platform/posix/CDdeWire.h"
#include "platform/qt/CDdeConversation.h"

#include <QDialog>
#include <QTimer>

#include <future>
#include <thread>

using namespace std::string_literals;

namespace {

// Runs a blocking client call on another thread while this one serves.
template <typename F> auto OffThread(F f)
{
    // launch::async forces a real thread. A deferred call would never report ready to the polling
    // below, because it only runs once get() is called.
    auto future = std::async(std::launch::async, std::move(f));
    // The server's sockets are served by this thread's event loop, so the wait has to spin that
    // loop. Blocking straight on the future would leave the client without an answer.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return future.wait_for(std::chrono::seconds(0)) == std::future_status::ready; },
        10000));
    // After a timed-out wait this still blocks until the client call returns, now with no event
    // loop running.
    return future.get();
}

}  // namespace

TEST_F(DdeServerTest, RequestRepliesUpTo255CharactersArriveWhole)
{
    Serve();
    // Control bytes of mIRC's formatting pass unchanged.
    const std::string body = "\x03"
                             "4\x02"
                             "bold\x01"
                             "ctcp\x7F"
                             "del";
    // An empty optional stands for a handler that gives no answer, which is distinct from an empty
    // reply: the first makes the tool exit with 1, the second with 0 and no output.
    struct Case {
        std::optional<std::string> reply;
        int exitCode;
        std::string out;
    };
    // The limit is 255 bytes and a longer reply is refused, not cut: 255 characters arrive whole,
    // while 256 give exit code 1 and no output at all.
    const Case cases[] = {
        {body, 0, body},
        {"", 0, ""},
        {std::string(255, 'r'), 0, std::string(255, 'r')},
        {std::string(256, 'r'), 1, ""},
        {std::nullopt, 1, ""},
    };
    for (const Case& c : cases) {
        handler_.reply = c.reply;
        const SToolResult r = RunDdeTool({"request", "Jinglor", "reqInfo", "My\x7FSong.mid"});
        EXPECT_EQ(r.exitCode, c.exitCode) << (c.reply ? c.reply->size() : 0);
        EXPECT_EQ(r.out, c.out);
    }
    // All five requests reached the handler, including those whose reply was refused, so the
    // length is judged after the handler has run.
    ASSERT_EQ(handler_.calls.size(), 5u);
    EXPECT_EQ(handler_.calls[0].kind, "request");
    EXPECT_EQ(handler_.calls[0].topic, "reqInfo");
    EXPECT_EQ(handler_.calls[0].item, "My\x7FSong.mid");
}

TEST_F(DdeServerTest, ClientRequestGetsTheTextWithoutItsNul)
{
    Serve();
    handler_.reply = "v7.17";
    std::string reply;
    // The client runs off this thread because a client on the server's own thread is refused with
    // NoServer. Writing to the captured reply is sound, since get() inside OffThread returns only
    // after the write is done.
    const EDdeStatus status = OffThread([&] {
        CDdeClient client;
        return client.Request("Jinglor", "version", "x", reply);
    });
    EXPECT_EQ(status, EDdeStatus::Ok);
    EXPECT_EQ(reply, "v7.17");
}

TEST_F(DdeServerTest, PokeDataIsCutAt100BytesOrTheFirstNul)
{
    Serve();
    const std::string hundred(100, 'd');
    struct Case {
        std::string sent;
        std::string handed;
    };
    // The s suffix keeps the bytes after an embedded NUL, which a plain literal would lose.
    // Whichever limit comes first wins: 120 bytes before a NUL are still cut to 100, and a leading
    // NUL leaves nothing. The last case is split before "12" because a hex escape swallows every
    // hex digit that follows it.
    const Case cases[] = {
        {std::string(150, 'd'), hundred},
        {hundred, hundred},
        {"ab\0cd"s, "ab"},
        {"\0tail"s, ""},
        {std::string(120, 'e') + "\0"s + "x", std::string(100, 'e')},
        {"\x01SOUND tune.mid\x01\x02\x03"
         "12\x7F",
         "\x01SOUND tune.mid\x01\x02\x03"
         "12\x7F"},
    };
    for (const Case& c : cases) {
        const EDdeStatus status = OffThread([&] {
            CDdeClient client;
            return client.Poke("Jinglor", "queue", "queue", c.sent);
        });
        // The sender is not told of a cut: a shortened poke is acknowledged like a whole one.
        EXPECT_EQ(status, EDdeStatus::Ok);
        ASSERT_FALSE(handler_.calls.empty());
        EXPECT_EQ(handler_.calls.back().data, c.handed) << c.sent.size();
    }
}

TEST_F(DdeServerTest, TheToolsPokeIsCutToo)
{
    Serve();
    // The tool is a process of its own, so it can be started from the serving thread without
    // OffThread.
    EXPECT_EQ(RunDdeTool({"poke", "Jinglor", "jinglor", Arg(std::string(150, 'n'))}).exitCode, 0);
    ASSERT_EQ(handler_.calls.size(), 1u);
    EXPECT_EQ(handler_.calls[0].topic, "jinglor");
    EXPECT_EQ(handler_.calls[0].data, std::string(100, 'n'));
}

TEST_F(DdeServerTest, EveryPokeIsAnsweredWithTheHandlersAcknowledgement)
{
    Serve();
    handler_.ack = true;
    EXPECT_EQ(RunDdeTool({"poke", "Jinglor", "foo", "anything"}).exitCode, 0);
    EXPECT_EQ(RunDdeTool({"poke", "Jinglor", "stop", ""}).exitCode, 0);
    handler_.ack = false;
    // Exit code 1 means a server was reached but the poke was not accepted; 2 is kept for a
    // missing server.
    EXPECT_EQ(RunDdeTool({"poke", "Jinglor", "foo", "anything"}).exitCode, 1);
    // The refused poke counts as well, since the handler is called before its acknowledgement is
    // known.
    ASSERT_EQ(handler_.calls.size(), 3u);
    EXPECT_EQ(handler_.calls[1].data, "");
}

TEST_F(DdeServerTest, ServiceNamesIgnoreCaseAndTopicsArriveAsSent)
{
    Serve("Jinglor");
    for (const char* name : {"Jinglor", "JINGLOR", "jinglor", "jInGlOr"})
        EXPECT_EQ(RunDdeTool({"poke", name, "ReqInfo", "x"}).exitCode, 0) << name;
    EXPECT_EQ(RunDdeTool({"poke", "Jinglor2", "ReqInfo", "x"}).exitCode, 2);
    // Four spellings gave four calls, so the poke to Jinglor2 reached no handler.
    ASSERT_EQ(handler_.calls.size(), 4u);
    // The handler compares topics without regard to case; the transport keeps them as sent.
    EXPECT_EQ(handler_.calls[1].topic, "ReqInfo");
    // A second server under the same name in another case is turned away.
    CDdeServer other;
    CRecordingDdeHandler otherHandler;
    // Both spellings fold to the socket file "jinglor", which the first server still holds.
    EXPECT_FALSE(other.RegisterService("JINGLOR", &otherHandler));
    EXPECT_NE(other.LastError().find("already"), std::string::npos) << other.LastError();
}

TEST_F(DdeServerTest, NoServerIsToldApartFromOtherFailures)
{
    CDdeClient client;
    // No folder at all yet, then a folder with no socket.
    EXPECT_EQ(client.Poke("mIRC", "command", "command", "x"), EDdeStatus::NoServer);
    Serve("Jinglor");
    EXPECT_EQ(client.Poke("mIRC", "command", "command", "x"), EDdeStatus::NoServer);
    // A name with a slash is not a valid service name, and it is reported like an absent server.
    EXPECT_EQ(client.Poke("../jinglor", "command", "command", "x"), EDdeStatus::NoServer);
    // A listening socket whose server never answers: a failure, but not "no server".
    server_.UnregisterService();
    // The file name is in lower case because the client folds "mIRC" to "mirc" before it looks for
    // the socket.
    const std::string path = dir_ + "/mirc";
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::memcpy(addr.sun_path, path.data(), path.size());
    ASSERT_EQ(bind(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof(addr)), 0);
    // The kernel completes connections to a listening socket without any accept(), so the client
    // connects and then waits for an acknowledgement that never comes.
    ASSERT_EQ(listen(fd, 4), 0);
    // Each of the next two calls has to run into the timeout, so a short one keeps the test quick.
    client.SetTimeout(std::chrono::milliseconds(50));
    EXPECT_EQ(client.Poke("mIRC", "command", "command", "x"), EDdeStatus::Failed);
    std::string reply;
    EXPECT_EQ(client.Request("MIRC", "command", "x", reply), EDdeStatus::Failed);
    ::close(fd);
    // The socket file of a dead server: nobody answers.
    EXPECT_EQ(client.Poke("mIRC", "command", "command", "x"), EDdeStatus::NoServer);
    // And a new server takes the stale name over.
    CDdeServer again;
    // Closing a bound socket leaves its file behind, so registration has to get past the existing
    // "mirc" entry.
    EXPECT_TRUE(again.RegisterService("mirc", &handler_)) << again.LastError();
}

TEST_F(DdeServerTest, TheSameCommandTwiceOpensTwoConversations)
{
    Serve("mIRC");
    OffThread([] {
        CDdeClient client;
        client.Poke("mIRC", "command", "command", "/jg_DDEstartup");
        return client.Poke("mIRC", "command", "command", "/jg_DDEstartup");
    });
    // Each Poke of CDdeClient opens a conversation of its own, and equal commands are not merged.
    EXPECT_EQ(server_.ConversationsAccepted(), 2);
    ASSERT_EQ(handler_.calls.size(), 2u);
    EXPECT_EQ(handler_.calls[0].data, "/jg_DDEstartup");
    EXPECT_EQ(handler_.calls[1].data, "/jg_DDEstartup");
}

TEST_F(DdeServerTest, OneConversationCarriesManyTransactions)
{
    Serve();
    // The reply is built from the item, so an answer can be matched to its request: "n49" must
    // come back as "re:n49".
    handler_.onRequest = [](const std::string&, const std::string& item) {
        return std::optional<std::string>("re:" + item);
    };
    const std::vector<std::string> replies = OffThread([] {
        CDdeConversation conversation;
        std::vector<std::string> got;
        // A failed connect returns an empty list, which the size check below then catches.
        if (conversation.Connect("jinglor", "Anything") != EDdeStatus::Ok) return got;
        for (int i = 0; i < 50; ++i) {
            std::string reply;
            conversation.Request("n" + std::to_string(i), reply);
            got.push_back(reply);
        }
        conversation.Poke("item", "done");
        return got;
    });
    ASSERT_EQ(replies.size(), 50u);
    EXPECT_EQ(replies[0], "re:n0");
    EXPECT_EQ(replies[49], "re:n49");
    EXPECT_EQ(server_.ConversationsAccepted(), 1);
    // Fifty requests and the closing poke make 51 calls over the one accepted conversation.
    ASSERT_EQ(handler_.calls.size(), 51u);
    // The topic is given once, in Connect, and still accompanies the last transaction.
    EXPECT_EQ(handler_.calls.back().topic, "Anything");
}

TEST_F(DdeServerTest, ModalBoxInsideAPokeHoldsItsAcknowledgementWhileOthersAreServed)
{
    Serve();
    handler_.reply = "served meanwhile";
    std::vector<std::string> events;
    SToolResult during;
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    ticker.start(1);
    // This runs on the serving thread while the first poke is being handled. The box's nested
    // event loop is what lets the server accept and answer the second client before this handler
    // returns.
    handler_.onPoke = [&](const std::string&, const std::string&, const std::string&) {
        QDialog box;
        // A second client, served while the box is open, then the box is closed.
        QTimer::singleShot(0, &box, [&] {
            during = RunDdeTool({"request", "Jinglor", "QueueSize", "x"});
            events.push_back("second client done");
            box.accept();
        });
        // This is recorded before the zero timer can fire, as the timer needs the loop that exec()
        // starts.
        events.push_back("box open");
        box.exec();
        events.push_back("box closed");
    };

    QProcess poke;
    poke.setProgram(QStringLiteral(JINGLOR_BIN_DIR "/jinglor-dde"));
    poke.setArguments({"poke", "Jinglor", "ClearQueue", ""});
    // The process is driven by hand, not through RunDdeTool, so that its end lands in the same
    // event list. An acknowledgement sent too early would show up ahead of "box closed".
    QObject::connect(&poke, &QProcess::finished, [&] { events.push_back("poke acknowledged"); });
    poke.start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return poke.state() == QProcess::NotRunning; }, 10000));

    EXPECT_EQ(poke.exitCode(), 0);
    EXPECT_EQ(during.exitCode, 0);
    EXPECT_EQ(during.out, "served meanwhile");
    const std::vector<std::string> order = {"box open", "second client done", "box closed",
                                            "poke acknowledged"};
    EXPECT_EQ(events, order);
    // The timers kept running inside the box.
    EXPECT_GT(ticks, 0);
}

TEST_F(DdeServerTest, UnregisterRemovesTheSocketAndEndsService)
{
    Serve();
    const std::string path = server_.SocketPath();
    EXPECT_EQ(path, dir_ + "/jinglor");
    EXPECT_EQ(access(path.c_str(), F_OK), 0);
    server_.UnregisterService();
    // The socket file itself must go, not just the listener, so that no stale name stays in the
    // folder.
    EXPECT_NE(access(path.c_str(), F_OK), 0);
    EXPECT_EQ(RunDdeTool({"request", "Jinglor", "version", "x"}).exitCode, 2);
}

TEST_F(DdeServerTest, UnregisterFromInsideAPokeIsSafe)
{
    Serve();
    // The service is taken down from a nested event loop while the server is still inside this
    // handler call, so when exec() returns the server resumes with its conversation already gone.
    handler_.onPoke = [&](const std::string&, const std::string&, const std::string&) {
        QDialog box;
        QTimer::singleShot(0, &box, [&] {
            server_.UnregisterService();
            box.accept();
        });
        box.exec();
    };
    // The conversation is gone with the service, so the poke is not acknowledged.
    EXPECT_EQ(RunDdeTool({"--timeout", "2000", "poke", "Jinglor", "stop", ""}).exitCode, 1);
    ASSERT_EQ(handler_.calls.size(), 1u);
    // Now the tool exits with 2, for no server, whereas the interrupted poke gave 1 because it had
    // already found one.
    EXPECT_EQ(RunDdeTool({"request", "Jinglor", "version", "x"}).exitCode, 2);
}
