// CMprisPlayer: the program as an MPRIS media player on the session bus.
#include "platform/qt/CMprisPlayer.h"

#include "platform/qt/CMprisPlayerControlAdaptor.h"
#include "platform/qt/CMprisPlayerRootAdaptor.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QFileInfo>
#include <QMetaObject>
#include <QStringList>
#include <QTimer>
#include <QUrl>

namespace {

// Presents the program's playing state on the session bus and turns bus calls into commands on the
// media controls. Property reads ask the controls afresh, while change signals come from comparing
// a new snapshot with `announced_`, the last one published. A report of a change only schedules
// that comparison, which runs from the event loop. Snapshots used for it have their position
// zeroed here, since a moving position would otherwise make every comparison differ.
SNowPlaying WithoutPosition(SNowPlaying now)
{
    now.positionMs = 0;
    return now;
}

}  // namespace

CMprisPlayer::CMprisPlayer(QDBusConnection bus, IMediaControls& controls, QObject* parent)
    : QObject(parent), bus_(std::move(bus)), controls_(controls)
{
    // Both adaptors are children of this object, which deletes them. They must exist before
    // registerObject, because ExportAdaptors exposes the adaptors found among the object's
    // children.
    new CMprisPlayerRootAdaptor(this);
    new CMprisPlayerControlAdaptor(this);
    // The baseline for the first Publish, so that only later differences are signalled.
    announced_ = WithoutPosition(controls_.NowPlaying());
    if (!bus_.isConnected()) return;
    // The object goes up before the name is requested, so a client that sees the name appear finds
    // the object already there.
    objectRegistered_ = bus_.registerObject(QString::fromLatin1(kObjectPath), this,
                                            QDBusConnection::ExportAdaptors);
    if (!objectRegistered_) return;
    // A second copy of the program takes the per-instance name the MPRIS rules give it.
    const QString name = QString::fromLatin1(kServiceName);
    const QString instance =
        name + QStringLiteral(".instance") + QString::number(QCoreApplication::applicationPid());
    // The first name granted wins. With process id 1234 the fallback is
    // org.mpris.MediaPlayer2.jinglor.instance1234.
    for (const QString& candidate : {name, instance}) {
        if (bus_.registerService(candidate)) {
            service_ = candidate;
            break;
        }
    }
    // With neither name granted the object is withdrawn too, and the empty `service_` keeps later
    // signals from being sent.
    if (service_.isEmpty()) {
        bus_.unregisterObject(QString::fromLatin1(kObjectPath));
        objectRegistered_ = false;
    }
}

CMprisPlayer::~CMprisPlayer()
{
    if (!service_.isEmpty()) bus_.unregisterService(service_);
    if (objectRegistered_) bus_.unregisterObject(QString::fromLatin1(kObjectPath));
}

bool CMprisPlayer::IsOwnServiceName(const QString& name)
{
    const QString own = QString::fromLatin1(kServiceName);
    // The dot is part of the test: a name ending in jinglor.instance12 matches, one ending in
    // jinglorx does not.
    return name == own || name.startsWith(own + QLatin1Char('.'));
}

bool CMprisPlayer::SessionBusReachable()
{
    // Looks only at the environment and the file system, without connecting. A set address decides
    // alone; otherwise a runtime directory of /run/user/1000 counts if /run/user/1000/bus exists.
    const QByteArray address = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    if (address.startsWith("disabled:")) return false;
    if (!address.isEmpty()) return true;
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    return !runtime.isEmpty() &&
           QFileInfo::exists(QString::fromLocal8Bit(runtime) + QStringLiteral("/bus"));
}

QString CMprisPlayer::StatusText(EMediaStatus status)
{
    switch (status) {
    case EMediaStatus::Playing: return QStringLiteral("Playing");
    case EMediaStatus::Paused: return QStringLiteral("Paused");
    case EMediaStatus::Stopped: break;
    }
    return QStringLiteral("Stopped");
}

QVariantMap CMprisPlayer::MetadataOf(const SNowPlaying& now)
{
    QVariantMap map;
    // An empty filename means no song: the map then holds the NoTrack id and nothing else.
    if (now.filename.empty()) {
        map.insert(QStringLiteral("mpris:trackid"),
                   QVariant::fromValue(QDBusObjectPath(QString::fromLatin1(kNoTrack))));
        return map;
    }
    // Object paths allow letters, digits and '_' only: the song's number, never its name.
    const QString track =
        QStringLiteral("/org/jinglor/Jinglor/song/") + QString::number(now.songNumber);
    map.insert(QStringLiteral("mpris:trackid"), QVariant::fromValue(QDBusObjectPath(track)));
    map.insert(QStringLiteral("xesam:title"), QString::fromStdString(now.title));
    if (!now.path.empty())
        map.insert(
            QStringLiteral("xesam:url"),
            QUrl::fromLocalFile(QString::fromStdString(now.path)).toString(QUrl::FullyEncoded));
    if (!now.description.empty())
        map.insert(QStringLiteral("xesam:comment"),
                   QStringList{QString::fromStdString(now.description)});
    // An unknown length (zero or less) is left out. MPRIS counts in microseconds, so 185 seconds
    // become 185000000; widening before the multiplication keeps songs beyond 2147 seconds from
    // overflowing 32 bits.
    if (now.lengthSeconds > 0)
        map.insert(QStringLiteral("mpris:length"), qlonglong(now.lengthSeconds) * 1000000);
    return map;
}

QString CMprisPlayer::PlaybackStatus() const { return StatusText(controls_.NowPlaying().status); }

QVariantMap CMprisPlayer::Metadata() const { return MetadataOf(controls_.NowPlaying()); }

qlonglong CMprisPlayer::PositionUs() const
{
    // Milliseconds to microseconds, so 1500 gives 1500000.
    return qlonglong(controls_.NowPlaying().positionMs) * 1000;
}

bool CMprisPlayer::CanPlay() const { return controls_.NowPlaying().canPlay; }

bool CMprisPlayer::CanGoNext() const { return controls_.NowPlaying().canGoNext; }

// The commands run after the bus call has been answered: a command may open a message box,
// and the caller must not wait for the user to close it.
void CMprisPlayer::Play()
{
    // The state is read when the queued call runs, not when the request arrived, so a song started
    // in between is not started again. With `this` as context, a call still queued is dropped if
    // the player is destroyed.
    QMetaObject::invokeMethod(
        this,
        [this] {
            const SNowPlaying now = controls_.NowPlaying();
            if (now.canPlay && now.status != EMediaStatus::Playing) controls_.MediaPlay();
        },
        Qt::QueuedConnection);
}

void CMprisPlayer::PlayPause()
{
    // No song can be held half-way, so the play/pause key stops the song, or starts the next.
    QMetaObject::invokeMethod(
        this,
        [this] {
            const SNowPlaying now = controls_.NowPlaying();
            // Anything but Stopped counts as running here, Paused included.
            if (now.status != EMediaStatus::Stopped) controls_.MediaStop();
            else if (now.canPlay) controls_.MediaPlay();
        },
        Qt::QueuedConnection);
}

void CMprisPlayer::Next()
{
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Checked at run time as well, since an earlier queued command may have changed what
            // can follow.
            if (controls_.NowPlaying().canGoNext) controls_.MediaNext();
        },
        Qt::QueuedConnection);
}

void CMprisPlayer::NowPlayingChanged()
{
    // One look once the command or the tick is over: a step half-way through (the Standby
    // that has ended but whose next song has not started yet) is no state to announce.
    if (publishPending_) return;
    // Further reports before the timer fires are absorbed by this one. The flag is cleared before
    // Publish, so a change reported during publishing schedules another look.
    publishPending_ = true;
    QTimer::singleShot(0, this, [this] {
        publishPending_ = false;
        Publish();
    });
}

void CMprisPlayer::Publish()
{
    const SNowPlaying now = WithoutPosition(controls_.NowPlaying());
    if (now == announced_) return;
    QVariantMap changed;
    if (now.status != announced_.status)
        changed.insert(QStringLiteral("PlaybackStatus"), StatusText(now.status));
    // These are the fields MetadataOf reads. One added there must be compared here too, or its
    // changes go out unannounced.
    const bool sameSong =
        now.songNumber == announced_.songNumber && now.filename == announced_.filename &&
        now.title == announced_.title && now.description == announced_.description &&
        now.path == announced_.path && now.lengthSeconds == announced_.lengthSeconds;
    if (!sameSong) changed.insert(QStringLiteral("Metadata"), MetadataOf(now));
    if (now.canPlay != announced_.canPlay) changed.insert(QStringLiteral("CanPlay"), now.canPlay);
    if (now.canGoNext != announced_.canGoNext)
        changed.insert(QStringLiteral("CanGoNext"), now.canGoNext);
    // Moves on even when no name is held and nothing can be sent.
    announced_ = now;
    if (!changed.isEmpty()) SendPropertiesChanged(changed);
}

void CMprisPlayer::SendPropertiesChanged(const QVariantMap& changed)
{
    if (service_.isEmpty()) return;
    QDBusMessage signal = QDBusMessage::createSignal(
        QString::fromLatin1(kObjectPath), QStringLiteral("org.freedesktop.DBus.Properties"),
        QStringLiteral("PropertiesChanged"));
    // The signal's arguments in their fixed order: interface, changed values, and names of
    // invalidated properties, empty because each change carries its value.
    signal << QString::fromLatin1(kPlayerInterface) << changed << QStringList();
    bus_.send(signal);
}
