// CMprisPlayerControlAdaptor: the interface org.mpris.MediaPlayer2.Player of the program's
// MPRIS object.
#include "platform/qt/CMprisPlayerControlAdaptor.h"

#include "platform/qt/CMprisPlayer.h"

// Passes bus property reads and transport calls on to the player, keeping no state of its own. The
// player is also the Qt parent, so the adaptor is deleted with it and `player_` needs no null
// check.
CMprisPlayerControlAdaptor::CMprisPlayerControlAdaptor(CMprisPlayer* player)
    : QDBusAbstractAdaptor(player), player_(player)
{
}

QString CMprisPlayerControlAdaptor::PlaybackStatus() const { return player_->PlaybackStatus(); }
QVariantMap CMprisPlayerControlAdaptor::Metadata() const { return player_->Metadata(); }
qlonglong CMprisPlayerControlAdaptor::Position() const { return player_->PositionUs(); }
bool CMprisPlayerControlAdaptor::CanGoNext() const { return player_->CanGoNext(); }
bool CMprisPlayerControlAdaptor::CanPlay() const { return player_->CanPlay(); }
void CMprisPlayerControlAdaptor::Next() { player_->Next(); }
void CMprisPlayerControlAdaptor::PlayPause() { player_->PlayPause(); }
// Goes straight to the controls within the bus call, unlike its neighbours, which the player
// queues.
void CMprisPlayerControlAdaptor::Stop() { player_->Controls().MediaStop(); }
void CMprisPlayerControlAdaptor::Play() { player_->Play(); }
