// CWizFileTypesCore: the rules of the wizards' file-types page, apart from its widgets: which
// media kinds are played, auto-requested and broadcast, and the player programs of the kinds
// that need one. The values are the page's own until the page is left by Next or Back.
#pragma once

#include "app/IWizardHost.h"

#include <string>

class CJinglorSettings;

class CWizFileTypesCore {
public:
    CWizFileTypesCore(CJinglorSettings& settings, IWizardHost& host);

    // The page shown: the twelve boxes and three paths from the settings; Back and Next.
    void OnSetActive();
    // "!" of a kind: the player's browse dialog; a kind left without a player is not played.
    void Browse(int kind);
    // A click on "MODs with:", "MP3s with:" or "RealAudio:" (already toggled in Play): a kind
    // just ticked without a player asks for one at once.
    void ClickPlay(int kind);
    // Leaving the page (Next or Back): every value goes into the settings.
    bool OnKillActive();

    // The page's values, which the widgets show and read back ("the fields are read").
    int Play[4] = {0, 0, 0, 0};
    int AutoRequest[4] = {0, 0, 0, 0};
    int Broadcast[4] = {0, 0, 0, 0};
    std::string Players[4];

    // The caption of a kind's file dialog, "Locate your MOD Player" and so on.
    static std::string BrowseCaption(int kind);

private:
    CJinglorSettings& settings_;
    IWizardHost& host_;
};
