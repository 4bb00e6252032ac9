// CMprisQuery: finds the player's MPRIS service and reads mpris:length and Position.
//
// Only the player of the tracked process is believed: the bus name's owner is that process or
// one of its process group (a player started through a wrapper). Any other player that
// happens to play is somebody else's song, whose length and clock would be stored for ours.
// When the session bus
// address is not set, libdbus would start a bus of its own (autolaunch) that outlives the
// program, so without an address, or the usual per-user bus socket, there is nothing to ask.
#include "platform/qt/CMprisQuery.h"

#include "platform/media/CMediaLengthReader.h"
#include "platform/qt/CMprisPlayer.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QFileInfo>
#include <QStringList>
#include <QVariantMap>

#include <unistd.h>

namespace {

const QString kPrefix = QStringLiteral("org.mpris.MediaPlayer2.");
const QString kPlayerInterface = QStringLiteral("org.mpris.MediaPlayer2.Player");

QVariantMap ToMap(const QVariant& value)
{
    if (value.canConvert<QDBusArgument>())
        return qdbus_cast<QVariantMap>(value.value<QDBusArgument>());
    if (value.canConvert<QDBusVariant>()) return ToMap(value.value<QDBusVariant>().variant());
    return value.toMap();
}

QVariant Unwrap(const QVariant& value)
{
    if (value.canConvert<QDBusVariant>()) return value.value<QDBusVariant>().variant();
    return value;
}

bool SessionBusReachable()
{
    const QByteArray address = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    if (address.startsWith("disabled:")) return false;
    if (!address.isEmpty()) return true;
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    return !runtime.isEmpty() && QFileInfo::exists(QString::fromLocal8Bit(runtime) + "/bus");
}

}  // namespace

CMprisQuery::CMprisQuery() = default;

CMprisQuery::CMprisQuery(const QDBusConnection& connection) : connection_(connection) {}

std::optional<QDBusConnection> CMprisQuery::Connection()
{
    if (connection_) return connection_;
    if (!SessionBusReachable()) return std::nullopt;
    return QDBusConnection::sessionBus();
}

bool CMprisQuery::Ask(const QDBusConnection& bus, const QString& service, bool& playing,
                      int& lengthSeconds, int& positionMs)
{
    QDBusMessage call = QDBusMessage::createMethodCall(
        service, QStringLiteral("/org/mpris/MediaPlayer2"),
        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("GetAll"));
    call << kPlayerInterface;
    const QDBusMessage reply = bus.call(call, QDBus::Block, kCallTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return false;
    const QVariantMap properties = ToMap(reply.arguments().at(0));
    playing = Unwrap(properties.value(QStringLiteral("PlaybackStatus"))).toString() ==
              QLatin1String("Playing");
    const QVariantMap metadata = ToMap(properties.value(QStringLiteral("Metadata")));
    bool ok = false;
    const long long lengthUs =
        Unwrap(metadata.value(QStringLiteral("mpris:length"))).toLongLong(&ok);
    if (!ok || lengthUs < 1000000 || lengthUs > kMaxLengthUs) return false;
    const long long positionUs =
        Unwrap(properties.value(QStringLiteral("Position"))).toLongLong(&ok);
    lengthSeconds = int(lengthUs / 1000000);
    positionMs = ok && positionUs > 0 ? int(std::min(positionUs, lengthUs) / 1000) : 0;
    return true;
}

int CMprisQuery::FileLength(const std::string& path, int kind)
{
    return CMediaLengthReader::ReadSeconds(path, kind);
}

bool CMprisQuery::Query(long trackedPid, int& lengthSeconds, int& positionMs)
{
    lengthSeconds = 0;
    positionMs = 0;
    const std::optional<QDBusConnection> bus = Connection();
    if (!bus || !bus->isConnected()) return false;

    const QString daemon = QStringLiteral("org.freedesktop.DBus");
    QDBusMessage list = QDBusMessage::createMethodCall(
        daemon, QStringLiteral("/org/freedesktop/DBus"), daemon, QStringLiteral("ListNames"));
    const QDBusMessage names = bus->call(list, QDBus::Block, kCallTimeoutMs);
    if (names.type() != QDBusMessage::ReplyMessage || names.arguments().isEmpty()) return false;
    QStringList players;
    for (const QString& name : names.arguments().at(0).toStringList())
        // This program's own player tells the length it was told; it is nobody's source.
        if (name.startsWith(kPrefix) && !CMprisPlayer::IsOwnServiceName(name)) players.append(name);
    players.sort();

    if (trackedPid <= 0) return false;
    for (const QString& name : players) {
        QDBusMessage ask =
            QDBusMessage::createMethodCall(daemon, QStringLiteral("/org/freedesktop/DBus"), daemon,
                                           QStringLiteral("GetConnectionUnixProcessID"));
        ask << name;
        const QDBusMessage reply = bus->call(ask, QDBus::Block, kCallTimeoutMs);
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) continue;
        const long long owner = reply.arguments().at(0).toLongLong();
        if (owner <= 0) continue;
        if (owner != trackedPid && ::getpgid(pid_t(owner)) != pid_t(trackedPid)) continue;
        bool playing = false;
        if (Ask(*bus, name, playing, lengthSeconds, positionMs)) return true;
    }
    return false;
}
