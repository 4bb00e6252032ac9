// The automation object on a private session bus: the name, the activation file, the objects
// that keep the program alive, and a start without any bus.
#include "platform/qt/CAutomation.h"

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDBusInterface>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Runs the event loop until `done` holds or two seconds have passed.
bool WaitFor(const std::function<bool()>& done)
{
    QDeadlineTimer deadline(2000);
    // The condition is tested before the deadline, so a result that arrives in the last round
    // still counts. Events have to be processed here because the object under test lives in this
    // same thread and answers through this loop.
    while (!done()) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// Runs one private dbus-daemon for the whole suite and gives each test two connections to it. The
// server connection carries the automation object and the client connection plays the calling
// program, so the bus sees two separate peers although both live in this process. The static
// members belong to the suite; the connection names and the temporary data folder are new for each
// test.
class AutomationTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        daemon_ = new QProcess;
        // The daemon prints its address to standard output, descriptor 1, where it is read below.
        // With --nofork it stays our direct child, so that terminate() and kill() reach it later.
        daemon_->start("dbus-daemon", {"--session", "--nofork", "--print-address=1"});
        // If the daemon cannot be started, address_ stays empty and SetUp fails each test with a
        // message, instead of letting it run against no bus.
        if (!daemon_->waitForStarted(5000)) return;
        while (!daemon_->canReadLine() && daemon_->waitForReadyRead(5000)) {}
        address_ = QString::fromUtf8(daemon_->readLine()).trimmed();
    }
    static void TearDownTestSuite()
    {
        if (daemon_) {
            // The daemon is first asked to end and is killed if it has not done so after three
            // seconds. The second wait collects the killed process before its QProcess is deleted.
            daemon_->terminate();
            if (!daemon_->waitForFinished(3000)) daemon_->kill();
            daemon_->waitForFinished(3000);
        }
        delete daemon_;
        daemon_ = nullptr;
    }

    void SetUp() override
    {
        ASSERT_FALSE(address_.isEmpty()) << "no private dbus-daemon";
        // Qt keeps connections by name, and a name already in use gives back the existing
        // connection. The running number therefore keeps a test from getting the connection of the
        // one before it.
        const QString tag = QString::number(++counter_);
        serverName_ = "server" + tag;
        clientName_ = "client" + tag;
        ASSERT_TRUE(ServerBus().isConnected());
        ASSERT_TRUE(ClientBus().isConnected());
        ASSERT_TRUE(dataHome_.isValid());
    }
    void TearDown() override
    {
        QDBusConnection::disconnectFromBus(serverName_);
        QDBusConnection::disconnectFromBus(clientName_);
    }

    // Repeated calls within a test return the same connection, because the name is the same. It
    // can thus be called wherever the bus is needed, without keeping a copy.
    QDBusConnection ServerBus() const
    {
        return QDBusConnection::connectToBus(address_, serverName_);
    }
    QDBusConnection ClientBus() const
    {
        return QDBusConnection::connectToBus(address_, clientName_);
    }

    // The question goes to the daemon over the client connection, so it shows what other programs
    // see and not what the automation object believes. The daemon is a process of its own, so this
    // blocking call needs no help from our loop.
    bool NameOwned() const
    {
        return ClientBus().interface()->isServiceRegistered(CAutomation::kServiceName).value();
    }

    // Calls the factory from the client connection, answering on our own event loop.
    QString CreateObject(QDBusConnection bus)
    {
        QDBusMessage call =
            QDBusMessage::createMethodCall(CAutomation::kServiceName, CAutomation::kFactoryPath,
                                           "Jinglor.ClassFactory", "CreateInstance");
        // The call must not block: the factory that answers it runs in this thread, and a blocking
        // wait would keep it from ever doing so. An empty path stands for both a timeout and an
        // error reply.
        QDBusPendingReply<QDBusObjectPath> reply = bus.asyncCall(call);
        if (!WaitFor([&] { return reply.isFinished(); }) || reply.isError()) return {};
        return reply.value().path();
    }
    bool ReleaseObject(QDBusConnection bus, const QString& path)
    {
        QDBusMessage call =
            QDBusMessage::createMethodCall(CAutomation::kServiceName, CAutomation::kFactoryPath,
                                           "Jinglor.ClassFactory", "Release");
        call << QVariant::fromValue(QDBusObjectPath(path));
        QDBusPendingReply<> reply = bus.asyncCall(call);
        // True means that the reply came in time and was no error. A refused release and a missing
        // answer both give false.
        return WaitFor([&] { return reply.isFinished(); }) && !reply.isError();
    }

    static inline QProcess* daemon_ = nullptr;
    static inline QString address_;
    static inline int counter_ = 0;
    QString serverName_, clientName_;
    QTemporaryDir dataHome_;
};

// The path holds a blank and two quotation marks. In the activation file it is therefore wrapped
// in quotes with the inner ones escaped by a backslash, while -Embedding stays outside as an
// argument of its own.
TEST_F(AutomationTest, NormalStartOwnsTheNameAndWritesTheActivationFile)
{
    CAutomation automation(ServerBus(), "/home/u/my \"jg\"/jinglor", dataHome_.path());
    ASSERT_TRUE(automation.Initialize());
    automation.UpdateRegistry();
    EXPECT_TRUE(automation.IsRegistered());
    EXPECT_TRUE(NameOwned());

    QFile file(dataHome_.path() + "/dbus-1/services/Jinglor.Application.service");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll().toStdString(), "[D-BUS Service]\n"
                                            "Name=Jinglor.Application\n"
                                            "Exec=\"/home/u/my \\\"jg\\\"/jinglor\" -Embedding\n");
}

TEST_F(AutomationTest, AutomationStartRegistersTheFactoryOnly)
{
    CAutomation automation(ServerBus(), "/opt/jg/jinglor", dataHome_.path());
    ASSERT_TRUE(automation.Initialize());
    // This path takes the bus name as a normal start does, but leaves the activation file
    // unwritten.
    automation.RegisterClassFactories();
    EXPECT_TRUE(NameOwned());
    EXPECT_FALSE(QFile::exists(automation.ActivationFilePath()));
}

TEST_F(AutomationTest, AnObjectKeepsTheProgramAliveUntilItIsReleased)
{
    CAutomation automation(ServerBus(), "/opt/jg/jinglor", dataHome_.path());
    automation.RegisterClassFactories();
    QSignalSpy changes(&automation, &CAutomation::ClientsChanged);
    EXPECT_FALSE(automation.HasClients());

    const QString first = CreateObject(ClientBus());
    const QString second = CreateObject(ClientBus());
    ASSERT_FALSE(first.isEmpty());
    EXPECT_NE(first, second);  // one new object per request
    EXPECT_TRUE(automation.HasClients());
    // The signal marks the change between no clients and some, not each object. Two creations give
    // one signal with true, the first release gives none, and the second gives one with false.
    ASSERT_EQ(changes.count(), 1);
    EXPECT_TRUE(changes.at(0).at(0).toBool());

    EXPECT_TRUE(ReleaseObject(ClientBus(), first));
    EXPECT_TRUE(automation.HasClients());
    EXPECT_TRUE(ReleaseObject(ClientBus(), second));
    EXPECT_FALSE(automation.HasClients());
    ASSERT_EQ(changes.count(), 2);
    EXPECT_FALSE(changes.at(1).at(0).toBool());
    EXPECT_FALSE(ReleaseObject(ClientBus(), second));  // already gone
}

TEST_F(AutomationTest, OnlyTheHolderReleasesAndLeavingTheBusReleasesAll)
{
    CAutomation automation(ServerBus(), "/opt/jg/jinglor", dataHome_.path());
    automation.RegisterClassFactories();
    const QString object = CreateObject(ClientBus());
    ASSERT_FALSE(object.isEmpty());

    const QString otherName = clientName_ + "other";
    // A different connection name makes a third peer on the bus. It knows the object's path but
    // did not create it, so its release is refused, and its leaving changes nothing either.
    QDBusConnection other = QDBusConnection::connectToBus(address_, otherName);
    EXPECT_FALSE(ReleaseObject(other, object));
    QDBusConnection::disconnectFromBus(otherName);
    EXPECT_TRUE(automation.HasClients());

    // Here the holder itself leaves without releasing anything. The news reaches the server
    // through the bus, so the check has to run the loop until it arrives.
    QDBusConnection::disconnectFromBus(clientName_);
    EXPECT_TRUE(WaitFor([&] { return !automation.HasClients(); }));
}

// A bus name belongs to a connection, so the client connection can stand in for a second running
// program. The second one asks later and has to find itself unregistered, while the first keeps
// the name.
TEST_F(AutomationTest, ASecondProgramLeavesTheNameToTheFirst)
{
    CAutomation first(ServerBus(), "/opt/jg/jinglor", dataHome_.path());
    first.UpdateRegistry();
    CAutomation second(ClientBus(), "/opt/jg/jinglor", dataHome_.path());
    second.UpdateRegistry();
    EXPECT_TRUE(first.IsRegistered());
    EXPECT_FALSE(second.IsRegistered());
}

TEST(AutomationWithoutBus, StartUpGoesOnSilently)
{
    QTemporaryDir dataHome;
    // This address yields a connection that is not connected, which takes the place of a machine
    // without a session bus. Initialize() still reports success, and the later calls must neither
    // register anything nor write the activation file.
    QDBusConnection none = QDBusConnection::connectToBus(QString("disabled:"), "nobus");
    ASSERT_FALSE(none.isConnected());
    CAutomation automation(none, "/opt/jg/jinglor", dataHome.path());
    EXPECT_TRUE(automation.Initialize());
    automation.UpdateRegistry();
    automation.RegisterClassFactories();
    EXPECT_FALSE(automation.IsRegistered());
    EXPECT_FALSE(automation.HasClients());
    EXPECT_FALSE(QFile::exists(automation.ActivationFilePath()));
    QDBusConnection::disconnectFromBus("nobus");
}

}  // namespace
