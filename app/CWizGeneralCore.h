// CWizGeneralCore: the rules of the wizards' last page, apart from its widgets: random play,
// remote control, the jukebox and the local echo, which are written at Finish; and the echo
// window, the broadcast channels and the Incoming Directory, written as their fields are
// left or chosen.
#pragma once

#include "app/IWizardHost.h"

#include <string>

class CJinglorSettings;
class IPrompter;

class CWizGeneralCore {
public:
    // What the three fields show while their setting is empty.
    static constexpr const char* kDefaultIncoming = "<Default mIRC Get Directory>";
    static constexpr const char* kDefaultWindow = "<Current or Status Window>";
    static constexpr const char* kAllChannels = "<All channels you're in>";

    CWizGeneralCore(CJinglorSettings& settings, IWizardHost& host, IPrompter& prompter);

    // The page shown: the four boxes from the settings, the fields refreshed; Back and Finish.
    void OnSetActive();
    // The refresh step: the three fields' texts and whether the window field may be used.
    void Refresh();
    // A click on the local-echo box (LocalDisplay already holds the box's new state).
    void ClickLocalDisplay() { Refresh(); }

    // A field getting the focus shows the stored text; losing it stores the field's text.
    std::string TargetWindowFocusIn() const;
    void TargetWindowFocusOut(const std::string& text);
    std::string ChannelsFocusIn() const;
    void ChannelsFocusOut(const std::string& text);

    // "?": the Incoming Directory from Select a Directory; a folder that was in the
    // Directory List leaves it, with a note.
    void ChooseIncoming();

    // Finish: the four boxes go into the settings. Always ends the sheet.
    bool OnWizardFinish();

    // The boxes (RandomPick, RemoteControl, AcceptRequests, LocalDisplay), as the widgets
    // show and read them back.
    int RandomPick = 0;
    int RemoteControl = 0;
    int AcceptRequests = 0;
    int LocalDisplay = 0;

    // What the refresh step shows.
    bool TargetWindowEnabled = false;
    std::string IncomingText;
    std::string TargetWindowText;
    std::string ChannelsText;

private:
    CJinglorSettings& settings_;
    IWizardHost& host_;
    IPrompter& prompter_;
};
