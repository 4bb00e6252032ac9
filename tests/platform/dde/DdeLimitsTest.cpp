// How many conversations the server keeps: idle ones end, the one silent longest makes room,
// clients beyond the limit wait instead of being hung up on, a conversation whose poke waits
// for the user does not count, and nested poke handlers are bounded.
#include "DdeTestSupport.h"

#include "platform/posix/CDdeWire.h"

#include <QCoreApplication>
#include <QDialog>
#include <QTimer>

#include <memory>

using namespace std::string_literals;

namespace {

// Drives a DDE server that runs in the test's own event loop, mostly with limits lowered so that a
// few clients are enough to reach them. Raw sockets take up places by sending frames by hand,
// while jinglor-dde acts as a complete client whose exit code and output tell whether a newcomer
// was served. The fixture's handler_ supplies the replies and records the calls, and PeerClosed()
// tells which conversation had to give way. Server, sockets and handler share one thread, so each
// wait has to keep events running.
std::string PokeFrame(const std::string& item, const std::string& data)
{
    std::string frame;
    CDdeWire::PokeFrame(item, data, frame);
    return frame;
}

// A raw conversation that has named its topic and had it accepted.
std::unique_ptr<CRawDdeSocket> OpenConversation(const std::string& path)
{
    auto raw = std::make_unique<CRawDdeSocket>(path);
    raw->Send(CDdeWire::ConnectFrame("t"));
    std::string got;
    const std::string want = CDdeWire::Frame('A', "");
    // Waiting for the acceptance means that the server has already handled the topic and counted
    // this conversation when the function returns. Tests rely on that to fill the places in a
    // known order.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            raw->Drain(got);
            return got.size() >= want.size();
        },
        5000));
    return raw;
}

// jinglor-dde started and left running, for clients that are to wait.
class CToolRun {
public:
    // Returns once the process has started, not when it has finished, so that the test can go on
    // and serve it. Its error output goes straight to the test's own, which leaves Out() with the
    // reply alone.
    explicit CToolRun(const QStringList& args)
    {
        tool_.setProgram(QStringLiteral(JINGLOR_BIN_DIR "/jinglor-dde"));
        tool_.setArguments(args);
        tool_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        tool_.start();
        tool_.waitForStarted(5000);
    }
    // A test that stops early may leave the client still waiting for its turn. Killing it here
    // keeps it from outliving the test.
    ~CToolRun()
    {
        tool_.kill();
        tool_.waitForFinished(1000);
    }
    bool Running() const { return tool_.state() != QProcess::NotRunning; }
    bool Finish(int ms)
    {
        // The wait runs the event loop, so the server can answer the client in the meantime. A
        // plain blocking wait would hold up the very reply the process needs to finish.
        return QTest::qWaitFor([&] { return !Running(); }, ms);
    }
    int ExitCode() const
    {
        // A crash or a kill gives -1, so it cannot be taken for a normal exit with code 0.
        return tool_.exitStatus() == QProcess::NormalExit ? tool_.exitCode() : -1;
    }
    std::string Out() { return tool_.readAllStandardOutput().toStdString(); }

private:
    QProcess tool_;
};

}  // namespace

TEST_F(DdeServerTest, TheProgramsOwnLimitOfConversationsNamingATopicAndThenNothingLocksNoOneOut)
{
    Serve();
    handler_.reply = "room";
    std::vector<std::unique_ptr<CRawDdeSocket>> idle;
    // The limits are left at their defaults and every place is taken by a conversation that goes
    // quiet after its topic. A request can then succeed because one of them is closed for it.
    for (int i = 0; i < CDdeServer::kMaxConversations; ++i)
        idle.push_back(OpenConversation(dir_ + "/jinglor"));
    for (int i = 0; i < 3; ++i) {
        const SToolResult r = RunDdeTool({"request", "Jinglor", "t", "x"});
        EXPECT_EQ(r.exitCode, 0) << i;
        EXPECT_EQ(r.out, "room") << i;
    }
    // The room was made from the ones silent longest: the first ones opened.
    EXPECT_TRUE(idle[0]->PeerClosed());
    EXPECT_FALSE(idle.back()->PeerClosed());
}

// The single place would be gone at once if a connection counted before naming its topic. Five
// silent ones are opened, and three requests must still find the place free, one after the other,
// without any silent peer being closed.
TEST_F(DdeServerTest, ConnectionsThatSayNothingTakeNoConversationsPlace)
{
    SDdeServerLimits limits;
    limits.maxConversations = 1;
    limits.evictAfterMs = 60000;  // no conversation gives way: only a free place serves
    server_.SetLimits(limits);
    Serve();
    handler_.reply = "served";
    std::vector<std::unique_ptr<CRawDdeSocket>> silent;
    for (int i = 0; i < 5; ++i) {
        silent.push_back(std::make_unique<CRawDdeSocket>(dir_ + "/jinglor"));
        QCoreApplication::processEvents();
    }
    for (int i = 0; i < 3; ++i) {
        const SToolResult r = RunDdeTool({"request", "Jinglor", "t", "x"});
        EXPECT_EQ(r.exitCode, 0) << i;
        EXPECT_EQ(r.out, "served") << i;
    }
    for (const auto& s : silent) EXPECT_FALSE(s->PeerClosed());
}

TEST_F(DdeServerTest, AtThePendingLimitTheLongestSilentConnectionGivesWay)
{
    SDdeServerLimits limits;
    limits.maxPending = 3;
    server_.SetLimits(limits);
    Serve();
    handler_.reply = "served";
    std::vector<std::unique_ptr<CRawDdeSocket>> silent;
    for (int i = 0; i < 3; ++i) {
        silent.push_back(std::make_unique<CRawDdeSocket>(dir_ + "/jinglor"));
        // Each connection is accepted before the next one is opened, which fixes their age:
        // silent[0] is the oldest. The counter rises on acceptance, before any topic is named. The
        // tool then comes as the fourth at a limit of three, and the oldest has to go.
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return server_.ConversationsAccepted() == i + 1; }, 5000));
    }
    const SToolResult r = RunDdeTool({"request", "Jinglor", "t", "x"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, "served");
    EXPECT_TRUE(QTest::qWaitFor([&] { return silent[0]->PeerClosed(); }, 5000));
    EXPECT_FALSE(silent[1]->PeerClosed());
    EXPECT_FALSE(silent[2]->PeerClosed());
}

TEST_F(DdeServerTest, AnIdleConversationEndsButABusyOneLives)
{
    SDdeServerLimits limits;
    // Requests come about every 100 ms, well inside the 300 ms, and go on for five times that
    // limit. Only activity can explain why one conversation lives through it and the other does
    // not.
    limits.idleMs = 300;
    server_.SetLimits(limits);
    Serve();
    handler_.reply = "r";
    auto idle = OpenConversation(dir_ + "/jinglor");
    auto busy = OpenConversation(dir_ + "/jinglor");
    std::string got;
    // The busy one asks something every 100 ms for a second and a half.
    for (int i = 0; i < 15; ++i) {
        busy->Send(CDdeWire::RequestFrame("q"));
        QTest::qWait(100);
        busy->Drain(got);
    }
    EXPECT_TRUE(idle->PeerClosed());
    EXPECT_FALSE(busy->PeerClosed());
    // The acceptance was already read in OpenConversation, so what has gathered here is exactly
    // one answer for each of the 15 requests. Once these stop, the same limit ends the busy
    // conversation too, as the last check shows.
    EXPECT_EQ(got.size(), 15 * CDdeWire::Frame('A', "r\0"s).size());
    EXPECT_TRUE(QTest::qWaitFor([&] { return busy->PeerClosed(); }, 5000));
}

TEST_F(DdeServerTest, ClientsBeyondTheLimitWaitToBeServedInsteadOfBeingHungUpOn)
{
    SDdeServerLimits limits;
    limits.maxConversations = 2;
    limits.evictAfterMs = 60000;  // nobody is silent long enough to make room
    server_.SetLimits(limits);
    Serve();
    handler_.reply = "your turn";
    auto first = OpenConversation(dir_ + "/jinglor");
    auto second = OpenConversation(dir_ + "/jinglor");
    CToolRun waiting({"request", "Jinglor", "t", "x"});
    // Half a second is enough for the client to connect and send. That it still runs while the
    // handler has seen no call shows it is being held back, neither refused nor served.
    QTest::qWait(500);
    EXPECT_TRUE(waiting.Running());
    EXPECT_TRUE(handler_.calls.empty());
    // A place frees: the waiting client is served.
    first.reset();
    ASSERT_TRUE(waiting.Finish(5000));
    EXPECT_EQ(waiting.ExitCode(), 0);
    EXPECT_EQ(waiting.Out(), "your turn");
    EXPECT_FALSE(second->PeerClosed());
}

TEST_F(DdeServerTest, AConversationWhosePokeWaitsForTheUserDoesNotCount)
{
    SDdeServerLimits limits;
    limits.maxConversations = 1;
    limits.evictAfterMs = 60000;
    server_.SetLimits(limits);
    Serve();
    handler_.reply = "meanwhile";
    std::vector<SToolResult> during;
    bool boxDone = false;
    handler_.onPoke = [&](const std::string&, const std::string&, const std::string&) {
        QDialog box;
        // The timer can fire no earlier than inside box.exec(), so the three requests run while
        // the poke handler is still on the stack. With one place in all, they succeed because the
        // waiting poke's conversation is left out of the count.
        QTimer::singleShot(0, &box, [&] {
            for (int i = 0; i < 3; ++i)
                during.push_back(RunDdeTool({"request", "Jinglor", "t", "x"}));
            box.accept();
        });
        box.exec();
        boxDone = true;
    };
    auto poker = std::make_unique<CRawDdeSocket>(dir_ + "/jinglor");
    poker->Send(CDdeWire::ConnectFrame("t") + PokeFrame("i", "box\0"s));
    ASSERT_TRUE(QTest::qWaitFor([&] { return boxDone; }, 15000));
    ASSERT_EQ(during.size(), 3u);
    for (const SToolResult& r : during) {
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_EQ(r.out, "meanwhile");
    }
    std::string got;
    // The first empty answer accepts the topic, the second acknowledges the poke. The peer still
    // gets both after the box has closed, although others were served in between.
    const std::string acks = CDdeWire::Frame('A', "") + CDdeWire::Frame('A', "");
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            poker->Drain(got);
            return got.size() >= acks.size();
        },
        5000));
    EXPECT_EQ(got, acks);
}

TEST_F(DdeServerTest, NestedPokeHandlersAreBoundedAndTheRestWaitTheirTurn)
{
    SDdeServerLimits limits;
    limits.maxHandlersRunning = 2;
    server_.SetLimits(limits);
    Serve();
    handler_.reply = "served";
    int running = 0;
    int most = 0;
    std::vector<std::string> order;
    std::vector<SToolResult> requests;
    bool asked = false;
    handler_.onPoke = [&](const std::string&, const std::string&, const std::string& data) {
        ++running;
        most = std::max(most, running);
        order.push_back(data);
        QDialog box;
        // The 150 ms keep a box open long enough for another poke to arrive and start its handler
        // inside this one's loop. The handlers lie on one stack, so an outer box can return no
        // sooner than the inner one.
        QTimer::singleShot(150, &box, [&] {
            // At the bound, requests are still answered.
            if (running == 2 && !asked) {
                asked = true;
                requests.push_back(RunDdeTool({"request", "Jinglor", "t", "x"}));
            }
            box.accept();
        });
        box.exec();
        --running;
    };
    std::vector<std::unique_ptr<CRawDdeSocket>> pokers;
    for (int i = 0; i < 5; ++i) {
        pokers.push_back(std::make_unique<CRawDdeSocket>(dir_ + "/jinglor"));
        // Each peer sends its topic, a poke and a request in one go. The request's answer has to
        // come last, so a poke put off at the bound also holds back what follows it in the same
        // conversation.
        pokers.back()->Send(CDdeWire::ConnectFrame("t") +
                            PokeFrame("i", "p" + std::to_string(i) + "\0"s) +
                            CDdeWire::RequestFrame("after"));
    }
    const std::string answers =
        CDdeWire::Frame('A', "") + CDdeWire::Frame('A', "") + CDdeWire::Frame('A', "served\0"s);
    for (auto& p : pokers) {
        std::string got;
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                p->Drain(got);
                return got.size() >= answers.size();
            },
            15000));
        EXPECT_EQ(got, answers);
    }
    // The handler's own count and the server's must agree on two: the bound was reached and not
    // passed. All five pokes were still delivered; the order among them is not checked.
    EXPECT_EQ(most, 2);
    EXPECT_EQ(server_.MostHandlersRunning(), 2);
    EXPECT_EQ(order.size(), 5u);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].exitCode, 0);
    EXPECT_EQ(requests[0].out, "served");
}
