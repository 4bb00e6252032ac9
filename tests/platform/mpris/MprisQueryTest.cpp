// CMprisQuery against fake MPRIS players on a private session bus of the test's own.
#include "platform/qt/CMprisQuery.h"

#include <QDBusConnection>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <unistd.h>
#include <vector>

namespace {

const QString kFakeMpris = QStringLiteral(JINGLOR_BIN_DIR "/tests/fake_mpris_player");

class MprisQueryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString daemon = QStandardPaths::findExecutable("dbus-daemon");
        if (daemon.isEmpty()) GTEST_SKIP() << "no dbus-daemon";
        bus_.start(daemon, {"--session", "--nofork", "--print-address"});
        ASSERT_TRUE(bus_.waitForStarted());
        ASSERT_TRUE(bus_.waitForReadyRead(10000));
        address_ = QString::fromUtf8(bus_.readLine()).trimmed();
        ASSERT_FALSE(address_.isEmpty());
        connection_ = std::make_unique<QDBusConnection>(
            QDBusConnection::connectToBus(address_, QStringLiteral("mpris-test")));
        ASSERT_TRUE(connection_->isConnected());
    }

    void TearDown() override
    {
        for (auto& player : players_) {
            player->kill();
            player->waitForFinished();
        }
        connection_.reset();
        QDBusConnection::disconnectFromBus(QStringLiteral("mpris-test"));
        if (bus_.state() != QProcess::NotRunning) {
            bus_.terminate();
            bus_.waitForFinished();
        }
    }

    // Starts a fake player on the private bus; its process id.
    long StartPlayer(const QString& name, qlonglong lengthUs, qlonglong positionUs,
                     const QString& status = QStringLiteral("Playing"))
    {
        auto player = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DBUS_SESSION_BUS_ADDRESS", address_);
        env.insert("QT_QPA_PLATFORM", "offscreen");
        player->setProcessEnvironment(env);
        player->start(kFakeMpris,
                      {name, QString::number(lengthUs), QString::number(positionUs), status});
        if (!player->waitForStarted() || !player->waitForReadyRead(10000)) return -1;
        if (!player->readLine().startsWith("ready")) return -1;
        const long pid = long(player->processId());
        players_.push_back(std::move(player));
        return pid;
    }

    QProcess bus_;
    QString address_;
    std::unique_ptr<QDBusConnection> connection_;
    std::vector<std::unique_ptr<QProcess>> players_;
};

}  // namespace

// Only the tracked player is believed: an unrelated one that plays another song (the one
// that once made a 10 s MP3 be stored as 200 s long) is nobody's answer.
TEST_F(MprisQueryTest, BelievesOnlyTheTrackedPlayer)
{
    const long paused = StartPlayer("paused", 245500000, 12345678, "Paused");
    const long other = StartPlayer("other", 200000000, 50000000);
    ASSERT_GT(paused, 0);
    ASSERT_GT(other, 0);
    CMprisQuery query(*connection_);
    int length = 0;
    int position = 0;
    ASSERT_TRUE(query.Query(paused, length, position));
    EXPECT_EQ(length, 245);
    EXPECT_EQ(position, 12345);
    ASSERT_TRUE(query.Query(other, length, position));
    EXPECT_EQ(length, 200);
    // Nobody tracked, or a tracked process without a player of its own: no length at all.
    for (long pid : {-1L, 0L, long(::getpid())}) {
        length = -7;
        position = -7;
        EXPECT_FALSE(query.Query(pid, length, position)) << pid;
        EXPECT_EQ(length, 0) << pid;
        EXPECT_EQ(position, 0) << pid;
    }
}

// A player started through a wrapper: the name is owned by a child in the process group
// that the tracked process leads.
TEST_F(MprisQueryTest, BelievesAPlayerOfTheTrackedProcessGroup)
{
    const QString setsid = QStandardPaths::findExecutable("setsid");
    if (setsid.isEmpty()) GTEST_SKIP() << "no setsid";
    QProcess wrapper;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DBUS_SESSION_BUS_ADDRESS", address_);
    env.insert("QT_QPA_PLATFORM", "offscreen");
    wrapper.setProcessEnvironment(env);
    // setsid makes the shell lead a group of its own; the player is the shell's child.
    wrapper.start(setsid, {"sh", "-c", "\"$0\" wrapped 90000000 1500000; exit 0", kFakeMpris});
    ASSERT_TRUE(wrapper.waitForStarted());
    ASSERT_TRUE(wrapper.waitForReadyRead(10000));
    ASSERT_TRUE(wrapper.readLine().startsWith("ready"));
    const long leader = long(wrapper.processId());
    CMprisQuery query(*connection_);
    int length = 0;
    int position = 0;
    EXPECT_TRUE(query.Query(leader, length, position));
    EXPECT_EQ(length, 90);
    EXPECT_EQ(position, 1500);
    ::kill(-pid_t(leader), SIGKILL);
    wrapper.waitForFinished();
}

TEST_F(MprisQueryTest, ImplausibleLengthsAreNothing)
{
    CMprisQuery query(*connection_);
    int length = -7;
    int position = -7;
    EXPECT_FALSE(query.Query(-1, length, position)) << "a bus with no player";
    EXPECT_EQ(length, 0);
    // Each of them tracked in turn: no length a song could have.
    for (const auto& [name, lengthUs] : {std::pair{"zero", 0LL},
                                         {"negative", -5000000LL},
                                         {"dayandabit", 25LL * 3600 * 1000000}}) {
        const long pid = StartPlayer(name, lengthUs, 0);
        ASSERT_GT(pid, 0) << name;
        EXPECT_FALSE(query.Query(pid, length, position)) << name;
        EXPECT_EQ(length, 0) << name;
        EXPECT_EQ(position, 0) << name;
    }
}

TEST(MprisQueryNoBus, ReportsNothingQuickly)
{
    const QByteArray saved = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
    CMprisQuery query;
    int length = -1;
    int position = -1;
    EXPECT_FALSE(query.Query(1234, length, position));
    EXPECT_EQ(length, 0);
    EXPECT_EQ(position, 0);
    qputenv("DBUS_SESSION_BUS_ADDRESS", saved);
}
