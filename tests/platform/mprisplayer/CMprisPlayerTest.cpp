// The program's MPRIS player on a private session bus of the test's own: its name and
// properties, what each state and song shows, the commands as the buttons they stand for,
// PropertiesChanged only for what changed, silence without a bus, and the player query
// never taking the program's own player for the external player's length.
#include "platform/qt/CMprisPlayer.h"

#include "platform/qt/CMprisQuery.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCall>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Runs a CMprisPlayer on one connection to a throwaway bus daemon and drives it from a second
// connection. Both live on this thread, so calls go out asynchronously and are answered while the
// event loop turns. CFakeControls sits behind the player: a test puts a state into its now field,
// the player reads it through NowPlaying, and commands come back as words in calls. Property reads
// see a new state at once; NowPlayingChanged is needed only to get a PropertiesChanged signal.
const QString kService = QString::fromLatin1(CMprisPlayer::kServiceName);
const QString kPath = QString::fromLatin1(CMprisPlayer::kObjectPath);
const QString kPlayer = QStringLiteral("org.mpris.MediaPlayer2.Player");
const QString kRoot = QStringLiteral("org.mpris.MediaPlayer2");
const QString kFakeMpris = QStringLiteral(JINGLOR_BIN_DIR "/tests/fake_mpris_player");

// A test changes now behind the player's back, so telling the player stays a separate, deliberate
// step. Each command appends one word to calls, which lets a test check the number and order of
// commands as well as their kind.
class CFakeControls final : public IMediaControls {
public:
    SNowPlaying NowPlaying() const override { return now; }
    void MediaPlay() override { calls.push_back("play"); }
    void MediaStop() override { calls.push_back("stop"); }
    void MediaNext() override { calls.push_back("next"); }
    void MediaRaise() override { calls.push_back("raise"); }

    SNowPlaying now;
    std::vector<std::string> calls;
};

// Builds a playing song with both buttons enabled and the position left at its default. Tests that
// need another case change single fields of the result, such as canGoNext for the last song.
SNowPlaying Song(std::string filename, std::string title, std::string path, int length,
                 std::uint64_t number)
{
    SNowPlaying now;
    now.status = EMediaStatus::Playing;
    now.filename = std::move(filename);
    now.title = std::move(title);
    now.path = std::move(path);
    now.lengthSeconds = length;
    now.songNumber = number;
    now.canPlay = true;
    now.canGoNext = true;
    return now;
}

// The Get method of D-Bus properties returns its value inside a variant, which Qt hands over as a
// QDBusVariant. This takes off one such layer and passes plain values through, so callers need not
// know which form they hold.
QVariant Unwrap(const QVariant& value)
{
    if (value.canConvert<QDBusVariant>()) return value.value<QDBusVariant>().variant();
    return value;
}

// A map nested in a variant arrives from the bus as a QDBusArgument that is still to be
// demarshalled, and toMap alone would give an empty map for it. Values that already are a map take
// the last line.
QVariantMap ToMap(const QVariant& value)
{
    const QVariant v = Unwrap(value);
    if (v.canConvert<QDBusArgument>()) return qdbus_cast<QVariantMap>(v.value<QDBusArgument>());
    return v.toMap();
}

// Each test has a daemon of its own, so the player's well-known name is free at the start and no
// player of the desktop session can be seen.
class CMprisPlayerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString daemon = QStandardPaths::findExecutable("dbus-daemon");
        if (daemon.isEmpty()) GTEST_SKIP() << "no dbus-daemon";
        // Without forking, the daemon stays the direct child of bus_, so TearDown can stop it. It
        // prints its address on standard output, and that line is also the sign that it is up.
        bus_.start(daemon, {"--session", "--nofork", "--print-address"});
        ASSERT_TRUE(bus_.waitForStarted());
        ASSERT_TRUE(bus_.waitForReadyRead(10000));
        address_ = QString::fromUtf8(bus_.readLine()).trimmed();
        program_ = std::make_unique<QDBusConnection>(Connect(QStringLiteral("program")));
        client_ = std::make_unique<QDBusConnection>(Connect(QStringLiteral("client")));
        ASSERT_TRUE(program_->isConnected());
        ASSERT_TRUE(client_->isConnected());
    }

    // Runs after a skipped or failed SetUp too, so each step here must cope with pointers that are
    // still null and a daemon that never started.
    void TearDown() override
    {
        // The player goes first, while its connection and the bus are still up, because its end
        // also gives up the name.
        player_.reset();
        for (auto& p : fakes_) {
            p->kill();
            p->waitForFinished();
        }
        program_.reset();
        client_.reset();
        // Resetting the pointers drops only handles; Qt keeps a named connection until it is
        // disconnected by name. Without this the next test, which uses the same names, would get
        // the old connection to a dead bus.
        for (const QString& name : names_) QDBusConnection::disconnectFromBus(name);
        if (bus_.state() != QProcess::NotRunning) {
            bus_.terminate();
            bus_.waitForFinished();
        }
    }

    QDBusConnection Connect(const QString& name)
    {
        names_ << name;
        return QDBusConnection::connectToBus(address_, name);
    }

    // Kept apart from SetUp so that a test can fill controls_.now before the player exists. A
    // second call in one test would build the new player while the old one still owns the name,
    // since the old one is destroyed only on assignment.
    CMprisPlayer& Start()
    {
        player_ = std::make_unique<CMprisPlayer>(*program_, controls_);
        return *player_;
    }

    // A call from the other connection, answered while the event loop runs (the player
    // lives on this thread).
    QDBusMessage Call(const QString& interface, const QString& method,
                      const QVariantList& args = {}, const QString& service = kService)
    {
        QDBusMessage call = QDBusMessage::createMethodCall(service, kPath, interface, method);
        call.setArguments(args);
        // A blocking call would stop the very event loop that has to answer it. The call gives up
        // after 5000 ms and the wait after 6000 ms, so a missing answer ends as an error reply and
        // not as a call still pending.
        QDBusPendingCall pending = client_->asyncCall(call, 5000);
        EXPECT_TRUE(QTest::qWaitFor([&] { return pending.isFinished(); }, 6000));
        // Commands run once the call is answered.
        QCoreApplication::processEvents();
        return pending.reply();
    }

    // An error reply fails the test but does not stop it, and the caller gets an empty QVariant,
    // which converts to false, 0 or an empty string. A read also turns the event loop, which the
    // signal test uses to flush what is under way.
    QVariant Property(const QString& interface, const QString& name,
                      const QString& service = kService)
    {
        const QDBusMessage reply = Call(QStringLiteral("org.freedesktop.DBus.Properties"),
                                        QStringLiteral("Get"), {interface, name}, service);
        EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
        return reply.arguments().isEmpty() ? QVariant() : Unwrap(reply.arguments().at(0));
    }

    QProcess bus_;
    QString address_;
    QStringList names_;
    std::unique_ptr<QDBusConnection> program_;
    std::unique_ptr<QDBusConnection> client_;
    CFakeControls controls_;
    std::unique_ptr<CMprisPlayer> player_;
    std::vector<std::unique_ptr<QProcess>> fakes_;
};

// Collects the PropertiesChanged signals of the player interface.
class CChangeListener : public QObject {
    Q_OBJECT
public:
    QList<QVariantMap> changes;
public Q_SLOTS:
    // The signal belongs to the common properties interface and names the interface it speaks for
    // in its first argument, so changes of the root interface are sorted out here. The list of
    // invalidated names is not kept.
    void OnChanged(const QString& interface, const QVariantMap& changed, const QStringList&)
    {
        if (interface == kPlayer) changes << changed;
    }
};

TEST_F(CMprisPlayerTest, OwnsTheNameAndTellsWhoItIs)
{
    CMprisPlayer& player = Start();
    ASSERT_TRUE(player.IsRegistered());
    EXPECT_EQ(player.ServiceName(), kService);
    // This question goes to the bus daemon, a separate process, so it may block; only calls to the
    // player itself need the event loop.
    EXPECT_TRUE(client_->interface()->isServiceRegistered(kService).value());
    EXPECT_EQ(Property(kRoot, QStringLiteral("Identity")).toString(), QStringLiteral("Jinglor"));
    // The installed desktop entry's name.
    EXPECT_EQ(Property(kRoot, QStringLiteral("DesktopEntry")).toString(),
              QStringLiteral("org.jinglor.Jinglor"));
    EXPECT_TRUE(Property(kRoot, QStringLiteral("CanRaise")).toBool());
    EXPECT_FALSE(Property(kRoot, QStringLiteral("CanQuit")).toBool());
    EXPECT_FALSE(Property(kRoot, QStringLiteral("HasTrackList")).toBool());
    // These fixed answers match the commands test, where Previous and Seek are accepted but reach
    // no control.
    EXPECT_FALSE(Property(kPlayer, QStringLiteral("CanGoPrevious")).toBool());
    EXPECT_FALSE(Property(kPlayer, QStringLiteral("CanSeek")).toBool());
    EXPECT_TRUE(Property(kPlayer, QStringLiteral("CanControl")).toBool());
    EXPECT_EQ(Property(kPlayer, QStringLiteral("Rate")).toDouble(), 1.0);

    // Gone with the object.
    player_.reset();
    EXPECT_FALSE(client_->interface()->isServiceRegistered(kService).value());
}

TEST_F(CMprisPlayerTest, StatusAndMetadataFollowTheSong)
{
    Start();
    // Seconds become microseconds, so 245 turns into 245000000. In the URL a blank becomes %20, #
    // becomes %23 and % becomes %25, while the slashes stay; an unescaped # would cut the path off
    // as a fragment.
    struct SCase {
        const char* what;
        SNowPlaying now;
        const char* status;
        const char* url;     // nullptr: no xesam:url
        qlonglong lengthUs;  // -1: no mpris:length
    } const cases[] = {
        {"stopped", SNowPlaying{}, "Stopped", nullptr, -1},
        {"playing", Song("a.mid", "A Song", "/music/a.mid", 245, 3), "Playing",
         "file:///music/a.mid", 245000000LL},
        {"blanks and signs in the path", Song("b c.mid", "B", "/m/My Songs/b c#1%.mid", 61, 4),
         "Playing", "file:///m/My%20Songs/b%20c%231%25.mid", 61000000LL},
        {"no length yet", Song("x.mp3", "x.mp3", "/m/x.mp3", 0, 5), "Playing", "file:///m/x.mp3",
         -1},
        {"utf-8 title", Song("d.mid", "Déjà vu", "/m/d.mid", 10, 6), "Playing", "file:///m/d.mid",
         10000000LL},
    };
    // The pause between two songs: a Paused status with no song in it. It is checked after the
    // loop, for its status alone.
    SNowPlaying standby;
    standby.status = EMediaStatus::Paused;
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        controls_.now = c.now;
        EXPECT_EQ(Property(kPlayer, QStringLiteral("PlaybackStatus")).toString(),
                  QString::fromLatin1(c.status));
        const QVariantMap meta = ToMap(Property(kPlayer, QStringLiteral("Metadata")));
        const QString track =
            Unwrap(meta.value(QStringLiteral("mpris:trackid"))).value<QDBusObjectPath>().path();
        // Even without a song there is a track id, the special no-track path, while the title key
        // is left out altogether.
        if (c.now.filename.empty()) {
            EXPECT_EQ(track, QString::fromLatin1(CMprisPlayer::kNoTrack));
            EXPECT_FALSE(meta.contains(QStringLiteral("xesam:title")));
            continue;
        }
        // The id ends in the song number and not in anything taken from the file, so playing one
        // file twice gives two different tracks.
        EXPECT_TRUE(track.endsWith(QLatin1Char('/') + QString::number(c.now.songNumber)))
            << track.toStdString();
        // MPRIS reserves this prefix for its own paths, such as the no-track one, so real tracks
        // must live elsewhere.
        EXPECT_FALSE(track.startsWith(QStringLiteral("/org/mpris/")));
        EXPECT_EQ(Unwrap(meta.value(QStringLiteral("xesam:title"))).toString(),
                  QString::fromStdString(c.now.title));
        EXPECT_EQ(Unwrap(meta.value(QStringLiteral("xesam:url"))).toString(),
                  QString::fromLatin1(c.url));
        // An unknown length leaves the key out; a value of 0 would tell clients that the song is
        // zero long.
        if (c.lengthUs < 0) {
            EXPECT_FALSE(meta.contains(QStringLiteral("mpris:length")));
        } else {
            EXPECT_EQ(Unwrap(meta.value(QStringLiteral("mpris:length"))).toLongLong(), c.lengthUs);
        }
    }
    controls_.now = standby;
    EXPECT_EQ(Property(kPlayer, QStringLiteral("PlaybackStatus")).toString(),
              QStringLiteral("Paused"));
}

TEST_F(CMprisPlayerTest, PositionIsInMicroseconds)
{
    Start();
    // The last value, 3599000 ms, is 3599000000 microseconds and so does not fit in a signed
    // 32-bit number; it would show a multiplication done too narrowly.
    for (std::int64_t ms : {0LL, 1000LL, 61000LL, 3599000LL}) {
        controls_.now = Song("a.mid", "A", "/a.mid", 3600, 1);
        controls_.now.positionMs = ms;
        EXPECT_EQ(Property(kPlayer, QStringLiteral("Position")).toLongLong(), qlonglong(ms) * 1000)
            << ms;
    }
}

TEST_F(CMprisPlayerTest, CommandsAreTheButtonsTheyStandFor)
{
    Start();
    // Stopped is the default status, so this differs from the empty state below only in its two
    // flags. The flags, not the status, decide whether Play may start anything.
    SNowPlaying stopped;
    stopped.canPlay = true;
    stopped.canGoNext = true;
    SNowPlaying empty;  // no playlist: nothing can play
    SNowPlaying standby = stopped;
    standby.status = EMediaStatus::Paused;
    SNowPlaying lastSong = Song("a.mid", "A", "/a.mid", 9, 1);
    lastSong.canGoNext = false;  // empty Queue, no random pick
    // An empty calls list means that the command is answered and then ignored. PlayPause on a
    // playing song maps to stop because the program has no way to hold a song, which is also why
    // Pause does nothing.
    struct SCase {
        const char* what;
        SNowPlaying now;
        const char* method;
        std::vector<std::string> calls;
    } const cases[] = {
        {"Play while stopped", stopped, "Play", {"play"}},
        {"Play while playing", Song("a.mid", "A", "/a.mid", 9, 1), "Play", {}},
        {"Play between songs starts the next at once", standby, "Play", {"play"}},
        {"Play with an empty playlist", empty, "Play", {}},
        {"Stop", Song("a.mid", "A", "/a.mid", 9, 1), "Stop", {"stop"}},
        {"Stop between songs", standby, "Stop", {"stop"}},
        {"PlayPause while playing stops",
         Song("a.mid", "A", "/a.mid", 9, 1),
         "PlayPause",
         {"stop"}},
        {"PlayPause while stopped plays", stopped, "PlayPause", {"play"}},
        {"PlayPause with an empty playlist", empty, "PlayPause", {}},
        {"Pause cannot hold a song", Song("a.mid", "A", "/a.mid", 9, 1), "Pause", {}},
        {"Next", Song("a.mid", "A", "/a.mid", 9, 1), "Next", {"next"}},
        {"Next with nothing to follow", lastSong, "Next", {}},
        {"Previous", Song("a.mid", "A", "/a.mid", 9, 1), "Previous", {}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        controls_.now = c.now;
        controls_.calls.clear();
        const QDBusMessage reply = Call(kPlayer, QString::fromLatin1(c.method));
        // Ignored commands must still get a normal reply, so a client's media key never ends in a
        // D-Bus error.
        EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
        EXPECT_EQ(controls_.calls, c.calls);
    }
    controls_.calls.clear();
    Call(kRoot, QStringLiteral("Raise"));
    EXPECT_EQ(controls_.calls, std::vector<std::string>{"raise"});
    // Seeking, rate and volume are fixed and say so without an error.
    controls_.calls.clear();
    Call(kPlayer, QStringLiteral("Seek"), {qlonglong(5000000)});
    EXPECT_TRUE(controls_.calls.empty());
}

TEST_F(CMprisPlayerTest, PropertiesChangedOnlyForWhatChanged)
{
    CMprisPlayer& player = Start();
    CChangeListener listener;
    ASSERT_TRUE(client_->connect(kService, kPath, QStringLiteral("org.freedesktop.DBus.Properties"),
                                 QStringLiteral("PropertiesChanged"), &listener,
                                 SLOT(OnChanged(QString, QVariantMap, QStringList))));
    // Let the match rule reach the bus before anything is sent.
    Property(kRoot, QStringLiteral("Identity"));

    // Sets a state, announces it and returns only when a resulting signal would have reached the
    // listener. This makes the counts below exact: an unchanged count means that nothing was sent,
    // not that it is still on its way.
    auto Notify = [&](const SNowPlaying& now) {
        controls_.now = now;
        player.NowPlayingChanged();
        player.NowPlayingChanged();  // told twice in one event: one look
        // The player looks at the state later, from the event loop, which is how two announcements
        // become one look.
        QCoreApplication::processEvents();
        // A round trip on the same connection lets any signal sent before it arrive.
        Property(kRoot, QStringLiteral("Identity"));
        QCoreApplication::processEvents();
    };

    SNowPlaying ready;
    ready.canPlay = true;
    ready.canGoNext = true;
    Notify(ready);
    // Only CanPlay and CanGoNext differ from the default state the player started with, so the
    // status, Stopped before and after, must be absent. The size is asserted because the next
    // lines index the list.
    ASSERT_EQ(listener.changes.size(), 1);
    EXPECT_EQ(Unwrap(listener.changes[0].value(QStringLiteral("CanPlay"))).toBool(), true);
    EXPECT_FALSE(listener.changes[0].contains(QStringLiteral("PlaybackStatus")));

    SNowPlaying song = Song("a.mid", "A", "/a.mid", 30, 1);
    Notify(song);
    ASSERT_EQ(listener.changes.size(), 2);
    EXPECT_EQ(Unwrap(listener.changes[1].value(QStringLiteral("PlaybackStatus"))).toString(),
              QStringLiteral("Playing"));
    EXPECT_EQ(Unwrap(ToMap(listener.changes[1].value(QStringLiteral("Metadata")))
                         .value(QStringLiteral("xesam:title")))
                  .toString(),
              QStringLiteral("A"));

    // The clock moving is no change; nor is telling the same twice.
    song.positionMs = 5000;
    Notify(song);
    Notify(song);
    // MPRIS does not announce the running position through this signal; clients read Position when
    // they need it. Otherwise each tick of the clock would wake every listener.
    EXPECT_EQ(listener.changes.size(), 2);

    // The same file again is a new song: new metadata, the status stays.
    SNowPlaying again = song;
    // The song number is part of the track id, so raising it alone is enough to make the metadata
    // differ.
    again.songNumber = 2;
    Notify(again);
    ASSERT_EQ(listener.changes.size(), 3);
    EXPECT_TRUE(listener.changes[2].contains(QStringLiteral("Metadata")));
    EXPECT_FALSE(listener.changes[2].contains(QStringLiteral("PlaybackStatus")));

    // The length found later by the length poll.
    SNowPlaying longer = again;
    // Only the length grows, from 30 to 31 seconds, yet the signal carries the metadata map, as
    // mpris:length is a key in it and not a property of its own.
    longer.lengthSeconds = 31;
    Notify(longer);
    ASSERT_EQ(listener.changes.size(), 4);
    EXPECT_EQ(Unwrap(ToMap(listener.changes[3].value(QStringLiteral("Metadata")))
                         .value(QStringLiteral("mpris:length")))
                  .toLongLong(),
              31000000LL);

    // Returning to the first state must be announced as well, since each look is compared with the
    // one before it and not with the start.
    Notify(ready);
    ASSERT_EQ(listener.changes.size(), 5);
    EXPECT_EQ(Unwrap(listener.changes[4].value(QStringLiteral("PlaybackStatus"))).toString(),
              QStringLiteral("Stopped"));
}

TEST_F(CMprisPlayerTest, ASecondCopyTakesAnInstanceName)
{
    CMprisPlayer& first = Start();
    ASSERT_TRUE(first.IsRegistered());
    CFakeControls other;
    // The second player needs the other connection because a bus name is owned by a connection,
    // not by a process; on program_ the plain name would already be its own. It is declared after
    // its controls, so they outlive it.
    CMprisPlayer second(*client_, other);
    ASSERT_TRUE(second.IsRegistered());
    EXPECT_TRUE(second.ServiceName().startsWith(kService + QStringLiteral(".instance")));
    EXPECT_TRUE(CMprisPlayer::IsOwnServiceName(second.ServiceName()));
    EXPECT_EQ(first.ServiceName(), kService);
}

TEST_F(CMprisPlayerTest, ThePlayerQueryNeverReadsTheProgramsOwnPlayer)
{
    // The program's player says it plays a song with a length, on the connection the
    // program's player query also uses.
    controls_.now = Song("a.mp3", "A", "/a.mp3", 200, 1);
    controls_.now.positionMs = 20000;
    Start();
    CMprisQuery query(*program_);
    int length = -1;
    int position = -1;
    EXPECT_FALSE(query.Query(-1, length, position));
    // This process now really owns a player with a length of 200 seconds, so a match by process id
    // alone would find it. The query has to leave it out by its name.
    EXPECT_FALSE(query.Query(long(QCoreApplication::applicationPid()), length, position));
    // The variable started at -1, so 0 shows that a failed query clears its outputs and leaves no
    // stale length behind.
    EXPECT_EQ(length, 0);

    // An external player we track is still read.
    auto fake = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DBUS_SESSION_BUS_ADDRESS", address_);
    fake->setProcessEnvironment(env);
    fake->start(kFakeMpris,
                {QStringLiteral("mpv"), QStringLiteral("61000000"), QStringLiteral("0")});
    ASSERT_TRUE(fake->waitForStarted());
    // The fake prints a line when it is ready; a query sent before that could miss its name on the
    // bus.
    ASSERT_TRUE(fake->waitForReadyRead(10000));
    const long tracked = long(fake->processId());
    // The process id is read before this move, which leaves the local pointer null. From here
    // TearDown ends the process, even if a later check fails.
    fakes_.push_back(std::move(fake));
    EXPECT_TRUE(query.Query(tracked, length, position));
    EXPECT_EQ(length, 61);
}

TEST(CMprisPlayerNoBus, IsSilent)
{
    const QByteArray saved = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
    EXPECT_FALSE(CMprisPlayer::SessionBusReachable());
    // The environment is shared by the whole process, so the address is put back at once for
    // whatever runs next.
    qputenv("DBUS_SESSION_BUS_ADDRESS", saved);

    CFakeControls controls;
    // Asking Qt for a connection name that was never set up gives a disconnected object, not an
    // error, so the player is built in full and has to find out that it has no bus.
    CMprisPlayer player(QDBusConnection(QStringLiteral("never-connected")), controls);
    EXPECT_FALSE(player.IsRegistered());
    controls.now = Song("a.mid", "A", "/a.mid", 9, 1);
    // The program may announce songs without first asking whether the player is registered, so
    // this has to pass quietly.
    player.NowPlayingChanged();
    EXPECT_TRUE(controls.calls.empty());
}

TEST(CMprisPlayerNames, OwnNamesAreKnown)
{
    struct SCase {
        const char* name;
        bool own;
    } const cases[] = {
        {"org.mpris.MediaPlayer2.jinglor", true},
        {"org.mpris.MediaPlayer2.jinglor.instance4711", true},
        {"org.mpris.MediaPlayer2.jinglorx", false},
        {"org.mpris.MediaPlayer2.mpv", false},
        {"org.mpris.MediaPlayer2.vlc.instance7", false},
        {"", false},
    };
    // The name must end after jinglor or go on with an instance suffix. A bare prefix test would
    // also claim jinglorx, and a foreign player's instance suffix must not count either.
    for (const SCase& c : cases)
        EXPECT_EQ(CMprisPlayer::IsOwnServiceName(QString::fromLatin1(c.name)), c.own) << c.name;
}

}  // namespace

#include "CMprisPlayerTest.moc"
