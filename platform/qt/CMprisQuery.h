// CMprisQuery: the length and position of the song an external player plays, over MPRIS.
#pragma once

#include "platform/IProcessControl.h"

#include <QDBusConnection>
#include <QString>

#include <optional>

class CMprisQuery final : public IPlayerQuery {
public:
    // Every D-Bus call waits at most this long, so a hung player cannot stall the UI.
    static constexpr int kCallTimeoutMs = 200;
    // A length above a day is no song's.
    static constexpr long long kMaxLengthUs = 24LL * 3600 * 1000000;

    // Asks on the session bus.
    CMprisQuery();
    // Asks on the given connection (tests use a private bus).
    explicit CMprisQuery(const QDBusConnection& connection);

    bool Query(long trackedPid, int& lengthSeconds, int& positionMs) override;
    // From the file itself (libmpg123, libopenmpt): a player need not be asked for it.
    int FileLength(const std::string& path, int kind) override;

private:
    std::optional<QDBusConnection> Connection();
    // Reads one player; true with a plausible length. `playing` tells its PlaybackStatus.
    bool Ask(const QDBusConnection& bus, const QString& service, bool& playing, int& lengthSeconds,
             int& positionMs);

    std::optional<QDBusConnection> connection_;
};
