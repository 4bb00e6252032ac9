// fake_mpris_player: an MPRIS player for the player-query tests.
//
//   fake_mpris_player NAME LENGTH_US POSITION_US [STATUS]
// owns org.mpris.MediaPlayer2.NAME on the session bus and exports the Player interface with
// PlaybackStatus STATUS (default "Playing"), Metadata mpris:length and Position. It prints
// "ready" once the name is owned, and ends by itself after a minute.
#include <QCoreApplication>
#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
#include <QTimer>
#include <QVariantMap>

#include <cstdio>

class CFakePlayerAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2.Player")
    Q_PROPERTY(QString PlaybackStatus READ PlaybackStatus)
    Q_PROPERTY(QVariantMap Metadata READ Metadata)
    Q_PROPERTY(qlonglong Position READ Position)
public:
    CFakePlayerAdaptor(QObject* parent, qlonglong length, qlonglong position, QString status)
        : QDBusAbstractAdaptor(parent), length_(length), position_(position),
          status_(std::move(status))
    {
    }
    QString PlaybackStatus() const { return status_; }
    QVariantMap Metadata() const
    {
        return {{QStringLiteral("mpris:length"), QVariant::fromValue(length_)},
                {QStringLiteral("xesam:title"), QStringLiteral("Fake song")}};
    }
    qlonglong Position() const { return position_; }

private:
    qlonglong length_;
    qlonglong position_;
    QString status_;
};

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 4) {
        std::fprintf(stderr, "usage: fake_mpris_player NAME LENGTH_US POSITION_US [STATUS]\n");
        return 2;
    }
    QObject root;
    new CFakePlayerAdaptor(&root, args[2].toLongLong(), args[3].toLongLong(),
                           args.size() > 4 ? args[4] : QStringLiteral("Playing"));
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.registerObject(QStringLiteral("/org/mpris/MediaPlayer2"), &root) ||
        !bus.registerService(QStringLiteral("org.mpris.MediaPlayer2.") + args[1])) {
        std::fprintf(stderr, "fake_mpris_player: cannot register on the session bus\n");
        return 1;
    }
    std::printf("ready\n");
    std::fflush(stdout);
    QTimer::singleShot(60000, &app, &QCoreApplication::quit);
    return app.exec();
}

#include "fake_mpris_player.moc"
