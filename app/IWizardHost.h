// IWizardHost: what a setup wizard's pages need of the sheet they sit in.
//
// The pages' rules live in core classes (CWizFirstTimeCore, CWizDirListCore,
// CWizFileTypesCore, CWizGeneralCore); they set the sheet's buttons and open the dialogs of
// their steps through this interface. The Qt sheet implements it; tests script it.
#pragma once

#include <string>
#include <utility>
#include <vector>

class CJinglorSettings;
class CPlayList;

// The sets of wizard buttons a page asks for. Cancel is always there.
enum class EWizardButtons {
    NextOnly,  // Next enabled, Back disabled
    None,      // Back and Next disabled: only Cancel leaves the page
    BackNext,
    BackFinish,  // Next turns into Finish
};

// What a page's Next step answers: stay on the page, go to the next page in order, or jump
// to the page of the given dialog id.
inline constexpr int kWizardStay = -1;
inline constexpr int kWizardNextPage = 0;

// An open-file dialog; the read-only box is never offered.
struct SWizardFileDialog {
    std::string caption;  // empty: the platform's own caption
    // (description, pattern) pairs, e.g. ("Jinglor Playlist Files (*.jgm)", "*.JGM").
    std::vector<std::pair<std::string, std::string>> filters;
};

class IWizardHost {
public:
    virtual ~IWizardHost() = default;

    virtual void SetWizardButtons(EWizardButtons buttons) = 0;

    // The chosen file, or an empty text when the dialog was cancelled.
    virtual std::string AskOpenFileName(const SWizardFileDialog& dialog) = 0;

    // The browse dialog of a player program for media kind `kind` (1 MOD, 2 MP3, 3 RealAudio),
    // under `caption`, offering the installed players first; `current` is the player set now.
    // The chosen program, or an empty text when the dialog was cancelled.
    virtual std::string LocatePlayer(const std::string& caption, int kind,
                                     const std::string& current) = 0;

    // The Search-Directory Setup dialog on `settings` (the caller's copy), however it ends.
    virtual void RunSearchDirSetup(CJinglorSettings& settings) = 0;

    // The Select a Directory dialog, opened at `start` (the folder chosen before, if any):
    // the chosen folder, or an empty text when cancelled.
    virtual std::string SelectDirectory(const std::string& start) = 0;

    // An editor object with no window, given `settings` and `playlist` (the page's scratch
    // copies) and its quiet scan flag: its Scan For New Files, then its import question.
    // `playlist` holds the editor's list afterwards; the page takes it from there.
    virtual void ScanForNewFilesAndImport(const CJinglorSettings& settings,
                                          CPlayList& playlist) = 0;
};
