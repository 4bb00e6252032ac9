// CMprisPlayer: the program as an MPRIS media player on the session bus, so the desktop's
// media controls, media keys and playerctl can see what plays and drive it.
//
// It owns the bus name and the object /org/mpris/MediaPlayer2 with its two interfaces (the
// adaptors in CMprisPlayerRootAdaptor and CMprisPlayerControlAdaptor). The core tells it that
// something may have changed; it compares with what it last announced and sends
// PropertiesChanged for what really did, once the event that changed it is over. Without a session
// bus it registers nothing and stays silent.
#pragma once

#include "platform/IMediaControls.h"

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QVariantMap>

#ifndef JINGLOR_APP_ID
#define JINGLOR_APP_ID "org.jinglor.Jinglor"
#endif

class CMprisPlayer final : public QObject, public IMediaPublisher {
    Q_OBJECT
public:
    static constexpr const char* kServiceName = "org.mpris.MediaPlayer2.jinglor";
    static constexpr const char* kObjectPath = "/org/mpris/MediaPlayer2";
    static constexpr const char* kPlayerInterface = "org.mpris.MediaPlayer2.Player";
    // The desktop entry's name without ".desktop" (the build's application id).
    static constexpr const char* kDesktopEntry = JINGLOR_APP_ID;
    static constexpr const char* kIdentity = "Jinglor";
    static constexpr const char* kNoTrack = "/org/mpris/MediaPlayer2/TrackList/NoTrack";

    CMprisPlayer(QDBusConnection bus, IMediaControls& controls, QObject* parent = nullptr);
    ~CMprisPlayer() override;

    // True when the bus name is ours; ServiceName() tells which one.
    bool IsRegistered() const { return !service_.isEmpty(); }
    QString ServiceName() const { return service_; }
    // True for a bus name this program's player uses (another copy's, too): such a name is
    // never a source of a song's length.
    static bool IsOwnServiceName(const QString& name);
    // False when no session bus is set for this login: asking for one then would make libdbus
    // start a private bus that outlives the program.
    static bool SessionBusReachable();

    void NowPlayingChanged() override;

    // What the adaptors answer.
    IMediaControls& Controls() { return controls_; }
    QString PlaybackStatus() const;
    QVariantMap Metadata() const;
    qlonglong PositionUs() const;
    bool CanPlay() const;
    bool CanGoNext() const;
    // Play and PlayPause as the MPRIS interface defines them on top of the panel's buttons.
    void Play();
    void PlayPause();
    void Next();

    static QString StatusText(EMediaStatus status);
    static QVariantMap MetadataOf(const SNowPlaying& now);

private:
    void Publish();
    void SendPropertiesChanged(const QVariantMap& changed);

    QDBusConnection bus_;
    IMediaControls& controls_;
    QString service_;
    bool objectRegistered_ = false;
    SNowPlaying announced_;  // position left at 0: it moves without a signal
    bool publishPending_ = false;
};
