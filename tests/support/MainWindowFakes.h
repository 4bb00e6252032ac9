// What a main window runs on in the widget tests: real files, and stand-ins for the clock,
// the timers, the sound, the player programs and the player query.
#pragma once

#include "fakes/CFakeClock.h"
#include "fakes/CFakeMci.h"
#include "fakes/CFakeProcessControl.h"
#include "mirc/CMircChannel.h"
#include "ui/main/CJinglorDlg.h"

#include <memory>
#include <string>

class IFileSystem;
class IPrompter;

struct SMainWindowFakes {
    CFakeClock clock;
    CFakeTimers timers;
    CFakeMci mci;
    CFakeProcessControl processes;
    CFakePlayerQuery playerQuery;

    // A main window on `fs` (and `prompter`, when given) that is not started yet; its channel
    // and itself know `programFolder` as the program's folder, as start-up tells them.
    std::unique_ptr<CJinglorDlg> MakeWindow(CMircChannel& mirc, IFileSystem& fs,
                                            const std::string& programFolder,
                                            IPrompter* prompter = nullptr)
    {
        SJinglorDlgPlatform platform;
        platform.fs = &fs;
        platform.prompter = prompter;
        platform.clock = &clock;
        platform.timers = &timers;
        platform.mci = &mci;
        platform.processes = &processes;
        platform.playerQuery = &playerQuery;
        auto dlg = std::make_unique<CJinglorDlg>(mirc, platform);
        mirc.SetProgramDirectory(programFolder);
        dlg->SetProgramDirectory(programFolder);
        return dlg;
    }
};
