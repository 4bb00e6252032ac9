// Peers that break the rules: garbage, oversize frames, half frames, floods and peers that
// vanish. None of them may crash the server or keep it from serving everyone else.
#include "DdeTestSupport.h"

#include "platform/posix/CDdeWire.h"

#include <QCoreApplication>
#include <QDialog>
#include <QTimer>

#include <sys/resource.h>

using namespace std::string_literals;

namespace {

// Sends the DDE server broken, partial or badly timed input over raw sockets, then usually runs
// jinglor-dde as an ordinary client to show that service goes on. A frame is a kind letter, a
// four-byte length with the high byte first, and a body; an 'A' frame answers with success and an
// 'N' frame refuses. The server runs in the test's event loop, so nothing is accepted or answered
// until a wait or processEvents() lets it. Several tests depend on this to queue bytes first, or
// to act while a poke handler sits in a nested loop.
std::string PokeFrame(const std::string& item, const std::string& data)
{
    std::string frame;
    CDdeWire::PokeFrame(item, data, frame);
    return frame;
}

}  // namespace

TEST_F(DdeServerTest, MalformedStreamsAreDroppedAndServiceGoesOn)
{
    Serve();
    handler_.reply = "still here";
    struct Case {
        const char* what;
        std::string bytes;
    };
    // The oversize frames announce a length but never send that many bytes, so they have to be
    // turned down on the header alone. The overrunning poke claims an item of nine bytes with two
    // following. Literals are split after a hex escape because letters such as "a" and "c" would
    // otherwise be read as further hex digits.
    const Case cases[] = {
        {"text", "GET / HTTP/1.0\r\n\r\n"},
        {"NUL bytes", std::string(64, '\0')},
        {"oversize connect", "C\xFF\xFF\xFF\xFF"
                             "command"},
        {"oversize poke", CDdeWire::ConnectFrame("t") + "P\x7F\xFF\xFF\xFF"},
        {"request before connect", CDdeWire::RequestFrame("version")},
        {"second connect", CDdeWire::ConnectFrame("a") + CDdeWire::ConnectFrame("b")},
        {"answer kinds from a client", CDdeWire::ConnectFrame("a") + CDdeWire::Frame('A', "")},
        {"poke item overrunning its body",
         CDdeWire::ConnectFrame("a") + CDdeWire::Frame('P', "\x09"
                                                            "ab")},
        {"empty poke body", CDdeWire::ConnectFrame("a") + CDdeWire::Frame('P', "")},
    };
    for (const Case& c : cases) {
        // Each case needs a connection of its own, since a broken stream costs the peer its
        // conversation. The tool's request after each one shows at once which case did harm.
        CRawDdeSocket raw(dir_ + "/jinglor");
        ASSERT_TRUE(raw.Connected()) << c.what;
        raw.Send(c.bytes);
        std::string got;
        EXPECT_TRUE(QTest::qWaitFor([&] { return raw.Drain(got); }, 5000)) << c.what;
        const SToolResult r = RunDdeTool({"request", "Jinglor", "version", "x"});
        EXPECT_EQ(r.exitCode, 0) << c.what;
        EXPECT_EQ(r.out, "still here") << c.what;
    }
    // The tool asks for item "x" each time. Any other item among the calls would mean that part of
    // a broken stream had reached the handler.
    EXPECT_TRUE(std::all_of(handler_.calls.begin(), handler_.calls.end(),
                            [](const SDdeCall& call) { return call.item == "x"; }));
}

TEST_F(DdeServerTest, AnOverlongTopicIsRefusedButTheConversationMayTryAgain)
{
    Serve();
    handler_.reply = "ok";
    CRawDdeSocket raw(dir_ + "/jinglor");
    ASSERT_TRUE(raw.Connected());
    // The lengths lie on both sides of the limit: 256 bytes are refused with 'N', 255 are
    // accepted. All three frames go out together, so the refusal must neither end the conversation
    // nor lose the frames queued behind it.
    raw.Send(CDdeWire::ConnectFrame(std::string(256, 't')) +
             CDdeWire::ConnectFrame(std::string(255, 't')) + CDdeWire::RequestFrame("i"));
    std::string got;
    const std::string want =
        CDdeWire::Frame('N', "") + CDdeWire::Frame('A', "") + CDdeWire::Frame('A', "ok\0"s);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            raw.Drain(got);
            return got.size() >= want.size();
        },
        5000));
    EXPECT_EQ(got, want);
    // The one recorded call carries the 255-byte topic, so the refused one left nothing behind in
    // the conversation.
    ASSERT_EQ(handler_.calls.size(), 1u);
    EXPECT_EQ(handler_.calls[0].topic, std::string(255, 't'));
}

TEST_F(DdeServerTest, FramesInPiecesAndPipelinedAreAllAnswered)
{
    Serve();
    // Echoing the item makes each answer different, so the comparison below proves the order of
    // the 20 answers as well as their number. The server adds the closing NUL that the expected
    // frames contain.
    handler_.onRequest = [](const std::string&, const std::string& item) {
        return std::optional<std::string>(item);
    };
    std::string stream = CDdeWire::ConnectFrame("topic");
    for (int i = 0; i < 20; ++i) stream += CDdeWire::RequestFrame("r" + std::to_string(i));
    stream += PokeFrame("p", "data\0"s);
    CRawDdeSocket raw(dir_ + "/jinglor");
    ASSERT_TRUE(raw.Connected());
    std::string got;
    // Pieces of seven bytes end inside headers and bodies alike. Events run after each piece, so
    // the server meets the unfinished frames and has to keep them until the rest arrives.
    for (std::size_t i = 0; i < stream.size(); i += 7) {
        raw.Send(stream.substr(i, 7));
        QCoreApplication::processEvents();
    }
    std::string want = CDdeWire::Frame('A', "");
    for (int i = 0; i < 20; ++i) want += CDdeWire::Frame('A', "r" + std::to_string(i) + "\0"s);
    want += CDdeWire::Frame('A', "");
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            raw.Drain(got);
            return got.size() >= want.size();
        },
        5000));
    EXPECT_EQ(got, want);
}

TEST_F(DdeServerTest, StalledPeersDoNotHoldOthersUp)
{
    Serve();
    handler_.reply = "answered";
    // One never names a topic, one stops inside a header, one inside a body.
    CRawDdeSocket silent(dir_ + "/jinglor");
    CRawDdeSocket halfHeader(dir_ + "/jinglor");
    CRawDdeSocket halfBody(dir_ + "/jinglor");
    // The s suffix keeps the NUL, so this is the kind letter and one of the four length bytes.
    halfHeader.Send(CDdeWire::ConnectFrame("t") + "R\0"s);
    // Eight bytes are the five of the header and the first three of the body, so the server knows
    // the length and waits for the rest.
    halfBody.Send(CDdeWire::ConnectFrame("t") + CDdeWire::RequestFrame("abcdef").substr(0, 8));
    for (int i = 0; i < 3; ++i) {
        // The name is in capitals here and still finds the service, so its case does not matter.
        const SToolResult r = RunDdeTool({"request", "JINGLOR", "t", "x"});
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_EQ(r.out, "answered");
    }
}

TEST_F(DdeServerTest, AFloodOfRequestsWithoutReadingIsCutOff)
{
    Serve();
    // Small requests bring large answers: 255 bytes, a NUL and a five-byte header make 261. A
    // megabyte is thus reached after about 4018 answers, a little over four bursts of 1000, plus
    // whatever the socket buffers take up.
    handler_.reply = std::string(255, 'f');
    CRawDdeSocket raw(dir_ + "/jinglor");
    ASSERT_TRUE(raw.Connected());
    std::string burst;
    for (int i = 0; i < 1000; ++i) burst += CDdeWire::RequestFrame("q");
    raw.Send(CDdeWire::ConnectFrame("t"));
    // The peer never reads its answers: once a megabyte of them waits, it is dropped.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            // Each round of the wait sends another burst, and the server handles it when the wait
            // runs the event loop. Nothing is read on this side, so the answers can do nothing but
            // pile up.
            raw.Send(burst);
            return raw.PeerClosed();
        },
        20000));
    handler_.reply = "after";
    const SToolResult r = RunDdeTool({"request", "Jinglor", "t", "x"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, "after");
}

TEST_F(DdeServerTest, APeerThatVanishesDuringItsPokesBoxIsForgotten)
{
    Serve();
    handler_.reply = "fine";
    // Declared out here so that the handler's lambda can destroy the socket while the server is
    // still inside that socket's poke.
    std::unique_ptr<CRawDdeSocket> raw;
    bool boxDone = false;
    handler_.onPoke = [&](const std::string&, const std::string&, const std::string&) {
        QDialog box;
        QTimer::singleShot(0, &box, [&] {
            raw.reset();  // the peer goes away while its poke waits for the box
            // Let the server see the hang-up inside the nested loop before the box closes.
            QTimer::singleShot(50, &box, &QDialog::accept);
        });
        box.exec();
        boxDone = true;
    };
    raw = std::make_unique<CRawDdeSocket>(dir_ + "/jinglor");
    ASSERT_TRUE(raw->Connected());
    raw->Send(CDdeWire::ConnectFrame("t") + PokeFrame("i", "bye\0"s));
    ASSERT_TRUE(QTest::qWaitFor([&] { return boxDone; }, 5000));
    // The handler has returned to a conversation whose peer is gone. A successful request shows
    // that the server got through that return and still accepts others.
    const SToolResult r = RunDdeTool({"request", "Jinglor", "t", "x"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, "fine");
}

TEST_F(DdeServerTest, PeersThatLeaveAtOnceLeaveNoTrace)
{
    Serve();
    handler_.reply = "ok";
    for (int i = 0; i < 100; ++i) {
        CRawDdeSocket raw(dir_ + "/jinglor");
        ASSERT_TRUE(raw.Connected());
        // Odd rounds leave a topic and a request behind, so the server finds work to do and a peer
        // that has already hung up. Even rounds close without having sent a byte.
        if (i % 2) raw.Send(CDdeWire::ConnectFrame("t") + CDdeWire::RequestFrame("gone"));
        raw.Close();
        QCoreApplication::processEvents();
    }
    const SToolResult r = RunDdeTool({"request", "Jinglor", "t", "x"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, "ok");
}

TEST_F(DdeServerTest, AHeapOfSilentConnectionsDoesNotLockClientsOut)
{
    Serve();
    handler_.reply = "room";
    std::vector<std::unique_ptr<CRawDdeSocket>> silent;
    // Ten more than the limit of conversations are opened, and none names a topic. The tool must
    // still get its turn straight away.
    for (int i = 0; i < CDdeServer::kMaxConversations + 10; ++i) {
        silent.push_back(std::make_unique<CRawDdeSocket>(dir_ + "/jinglor"));
        QCoreApplication::processEvents();
    }
    const SToolResult r = RunDdeTool({"request", "Jinglor", "t", "x"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, "room");
}

// A client's connect and first transaction usually reach the server together, so they are
// handled on the wake-up that accepts the connection. That path must behave as any other.
TEST_F(DdeServerTest, APokeHandledAtAcceptKeepsServingOthersWhileItsBoxIsOpen)
{
    Serve();
    handler_.reply = "meanwhile";
    // Both bytes streams are in the socket before the server's event loop first runs.
    CRawDdeSocket first(dir_ + "/jinglor");
    // A local socket counts as connected once it is in the listen queue, before the server accepts
    // it. The peer can therefore connect and send while the server's loop has not yet run.
    ASSERT_TRUE(first.Connected());
    first.Send(CDdeWire::ConnectFrame("t") + PokeFrame("i", "box\0"s));
    std::string firstGot;
    std::string secondGot;
    bool boxClosed = false;
    handler_.onPoke = [&](const std::string&, const std::string&, const std::string&) {
        QDialog box;
        QTimer::singleShot(0, &box, [&] {
            // The second peer is opened from within the first one's poke, so it has to be accepted
            // and answered by the nested loop, while the outer accept has not yet returned.
            CRawDdeSocket second(dir_ + "/jinglor");
            second.Send(CDdeWire::ConnectFrame("t") + CDdeWire::RequestFrame("q"));
            const std::string want =
                CDdeWire::Frame('A', "") + CDdeWire::Frame('A', "meanwhile\0"s);
            EXPECT_TRUE(QTest::qWaitFor(
                [&] {
                    second.Drain(secondGot);
                    return secondGot.size() >= want.size();
                },
                5000));
            // The first peer's answers wait for the box.
            first.Drain(firstGot);
            box.accept();
        });
        box.exec();
        boxClosed = true;
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return boxClosed; }, 5000));
    EXPECT_EQ(secondGot, CDdeWire::Frame('A', "") + CDdeWire::Frame('A', "meanwhile\0"s));
    // Nothing at all had arrived while the box was open, not even the acceptance of the topic.
    // Both answers follow once the handler has returned, as the next wait shows.
    EXPECT_EQ(firstGot, "");
    const std::string acks = CDdeWire::Frame('A', "") + CDdeWire::Frame('A', "");
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            first.Drain(firstGot);
            return firstGot.size() >= acks.size();
        },
        5000));
    EXPECT_EQ(firstGot, acks);
    ASSERT_EQ(handler_.calls.size(), 2u);
    EXPECT_EQ(handler_.calls[0].data, "box");
    EXPECT_EQ(handler_.calls[1].item, "q");
}

TEST_F(DdeServerTest, UnregisteringInsideAPokeHandledAtAcceptClosesItUnanswered)
{
    Serve();
    // The handler takes the service down while the server is still working on this very poke, so
    // the conversation is closed underneath its own handler.
    handler_.onPoke = [&](const std::string&, const std::string&, const std::string&) {
        server_.UnregisterService();
    };
    CRawDdeSocket raw(dir_ + "/jinglor");
    ASSERT_TRUE(raw.Connected());
    // A second peer queued behind it is never served: the service is gone.
    CRawDdeSocket queued(dir_ + "/jinglor");
    raw.Send(CDdeWire::ConnectFrame("t") + PokeFrame("i", "stop\0"s));
    queued.Send(CDdeWire::ConnectFrame("t") + PokeFrame("i", "late\0"s));
    std::string got;
    // The topic's acceptance may go out with the close; the poke's acknowledgement never does.
    EXPECT_TRUE(QTest::qWaitFor([&] { return raw.Drain(got); }, 5000));
    EXPECT_TRUE(got.empty() || got == CDdeWire::Frame('A', "")) << got.size();
    // The single call is the "stop" poke. The "late" one was already in its socket, yet it never
    // reached the handler.
    ASSERT_EQ(handler_.calls.size(), 1u);
    EXPECT_EQ(handler_.calls[0].data, "stop");
    // Unregistering also removes the socket file, so that no client can find a service that is
    // gone.
    EXPECT_NE(access((dir_ + "/jinglor").c_str(), F_OK), 0);
    // And the name can be served again at once.
    Serve();
    // Without this the next poke would take the service down again before it was acknowledged.
    handler_.onPoke = nullptr;
    EXPECT_EQ(RunDdeTool({"poke", "Jinglor", "t", "again"}).exitCode, 0);
}

TEST_F(DdeServerTest, APeerThatStopsSendingStillGetsItsAnswers)
{
    Serve();
    handler_.reply = "last words";
    CRawDdeSocket raw(dir_ + "/jinglor");
    ASSERT_TRUE(raw.Connected());
    raw.Send(CDdeWire::ConnectFrame("t") + CDdeWire::RequestFrame("x") + PokeFrame("i", "p\0"s));
    // This closes the sending side alone. The server meets the end of input right after three
    // complete frames and must still deliver all three answers, in order, before it closes.
    raw.ShutdownWrite();
    std::string got;
    EXPECT_TRUE(QTest::qWaitFor([&] { return raw.Drain(got); }, 5000));
    EXPECT_EQ(got, CDdeWire::Frame('A', "") + CDdeWire::Frame('A', "last words\0"s) +
                       CDdeWire::Frame('A', ""));
}

// The peer connects and sends before descriptors are made scarce, because opening its socket needs
// one too. Its connection then waits in the listen queue until the server can accept it.
TEST_F(DdeServerTest, AcceptingResumesOnceDescriptorsAreFreeAgain)
{
    Serve();
    handler_.reply = "served late";
    CRawDdeSocket raw(dir_ + "/jinglor");
    ASSERT_TRUE(raw.Connected());
    raw.Send(CDdeWire::ConnectFrame("t") + CDdeWire::RequestFrame("x"));
    // Leave no descriptor free, so the server's accept fails for want of one.
    const int lowest = dup(0);
    ASSERT_GE(lowest, 0);
    ::close(lowest);
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &saved), 0);
    rlimit tight = saved;
    tight.rlim_cur = static_cast<rlim_t>(lowest);
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &tight), 0);
    QTest::qWait(30);
    // The count is read while the limit is tight but checked after the limit is restored, so that
    // a failing check cannot leave the process short of descriptors.
    const int accepted = server_.ConversationsAccepted();
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &saved), 0);
    EXPECT_EQ(accepted, 0);
    std::string got;
    const std::string want = CDdeWire::Frame('A', "") + CDdeWire::Frame('A', "served late\0"s);
    // No new connection is made to wake the server up. The one already queued has to be accepted
    // and answered on its own once descriptors are free.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            raw.Drain(got);
            return got.size() >= want.size();
        },
        5000));
    EXPECT_EQ(got, want);
}
