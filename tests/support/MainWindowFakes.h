// What a main window runs on in the widget tests: real files, and stand-ins for the clock,
// the timers, the sound, the player programs and the player query.
#pragma once

#include "fakes/CFakeClock.h"
#include "fakes/CFakeMci.h"
#include "fakes/CFakeProcessControl.h"
#include "fakes/CFakeTrash.h"
#include "mirc/CMircChannel.h"
#include "platform/qt/CQtTimerService.h"
#include "ui/common/CQtPrompter.h"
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
    // Message boxes as the program shows them, for tests that answer them with a script.
    CQtPrompter boxes;
    // The splash closes after its two seconds, as in the program.
    CQtTimerService splashTimers;
    // What Delete in an editor opened from the window puts away: nothing leaves the disk.
    std::unique_ptr<CFakeTrash> trash;

    // A main window on `fs` (and `prompter`, else real message boxes) that is not started yet; its
    // channel and itself know `programFolder` as the program's folder, as start-up tells them.
    std::unique_ptr<CJinglorDlg> MakeWindow(CMircChannel& mirc, IFileSystem& fs,
                                            const std::string& programFolder,
                                            IPrompter* prompter = nullptr)
    {
        SJinglorDlgPlatform platform;
        platform.fs = &fs;
        platform.prompter = prompter != nullptr ? prompter : &boxes;
        platform.clock = &clock;
        platform.timers = &timers;
        platform.mci = &mci;
        platform.processes = &processes;
        platform.playerQuery = &playerQuery;
        platform.splashTimers = &splashTimers;
        trash = std::make_unique<CFakeTrash>(fs);
        platform.trash = trash.get();
        auto dlg = std::make_unique<CJinglorDlg>(mirc, platform);
        mirc.SetProgramDirectory(programFolder);
        dlg->SetProgramDirectory(programFolder);
        return dlg;
    }
};
