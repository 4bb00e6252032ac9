// CWizFileTypesCore: the file-types page's steps.
#include "app/CWizFileTypesCore.h"

#include "player/CJinglorSettings.h"

CWizFileTypesCore::CWizFileTypesCore(CJinglorSettings& settings, IWizardHost& host)
    : settings_(settings), host_(host)
{
}

void CWizFileTypesCore::OnSetActive()
{
    for (int kind = 0; kind < 4; ++kind) {
        Play[kind] = settings_.Play[kind];
        AutoRequest[kind] = settings_.AutoRequest[kind];
        Broadcast[kind] = settings_.Broadcast[kind];
        Players[kind] = kind == 0 ? std::string() : settings_.Players[kind];
    }
    host_.SetWizardButtons(EWizardButtons::BackNext);
}

std::string CWizFileTypesCore::BrowseCaption(int kind)
{
    switch (kind) {
    case 1: return "Locate your MOD Player";
    case 2: return "Locate your MP3 Player";
    case 3: return "Locate your RealAudio Player";
    default: return std::string();
    }
}

void CWizFileTypesCore::Browse(int kind)
{
    // MIDI is played by the program itself and has no player to locate.
    if (kind < 1 || kind > 3) return;
    // A Linux program carries no ".exe" for a "Programs (*.EXE)" filter to find: the dialog
    // offers the players installed for the kind, and a file dialog for any other program.
    const std::string chosen = host_.LocatePlayer(BrowseCaption(kind), kind, Players[kind]);
    if (!chosen.empty()) Players[kind] = chosen;
    if (Players[kind].empty()) Play[kind] = 0;
}

void CWizFileTypesCore::ClickPlay(int kind)
{
    if (kind < 1 || kind > 3) return;
    if (Play[kind] != 0 && Players[kind].empty()) Browse(kind);
}

bool CWizFileTypesCore::OnKillActive()
{
    for (int kind = 0; kind < 4; ++kind) {
        settings_.Play[kind] = Play[kind] != 0 ? 1 : 0;
        settings_.AutoRequest[kind] = AutoRequest[kind] != 0 ? 1 : 0;
        settings_.Broadcast[kind] = Broadcast[kind] != 0 ? 1 : 0;
    }
    for (int kind = 1; kind < 4; ++kind) settings_.Players[kind] = Players[kind];
    return true;
}
