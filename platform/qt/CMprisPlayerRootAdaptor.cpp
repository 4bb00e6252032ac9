// CMprisPlayerRootAdaptor: the interface org.mpris.MediaPlayer2 of the program's MPRIS object.
#include "platform/qt/CMprisPlayerRootAdaptor.h"

#include "platform/qt/CMprisPlayer.h"

// Serves the root MPRIS interface of the player it is attached to. The player is its QObject
// parent and so owns it; names come from the player's constants, Raise goes to its controls.
CMprisPlayerRootAdaptor::CMprisPlayerRootAdaptor(CMprisPlayer* player)
    : QDBusAbstractAdaptor(player), player_(player)
{
}

QString CMprisPlayerRootAdaptor::Identity() const
{
    return QString::fromLatin1(CMprisPlayer::kIdentity);
}

QString CMprisPlayerRootAdaptor::DesktopEntry() const
{
    return QString::fromLatin1(CMprisPlayer::kDesktopEntry);
}

void CMprisPlayerRootAdaptor::Raise() { player_->Controls().MediaRaise(); }
