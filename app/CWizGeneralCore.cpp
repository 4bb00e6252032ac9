// CWizGeneralCore: the general page's steps. The channel and Incoming Directory rules are
// those of the Options sheet, so both places store the same thing.
#include "app/CWizGeneralCore.h"

#include "app/OptionRules.h"
#include "player/CJinglorSettings.h"

CWizGeneralCore::CWizGeneralCore(CJinglorSettings& settings, IWizardHost& host, IPrompter& prompter)
    : settings_(settings), host_(host), prompter_(prompter)
{
}

void CWizGeneralCore::OnSetActive()
{
    RandomPick = settings_.RandomPick;
    RemoteControl = settings_.RemoteControl;
    AcceptRequests = settings_.AcceptRequests;
    LocalDisplay = settings_.LocalDisplay;
    Refresh();
    host_.SetWizardButtons(EWizardButtons::BackFinish);
}

void CWizGeneralCore::Refresh()
{
    TargetWindowEnabled = LocalDisplay != 0;
    IncomingText = settings_.DirIncoming.empty() ? kDefaultIncoming : settings_.DirIncoming;
    TargetWindowText = settings_.TargetWindow.empty() ? kDefaultWindow : settings_.TargetWindow;
    ChannelsText = settings_.Channels.empty() ? kAllChannels : settings_.Channels;
}

std::string CWizGeneralCore::TargetWindowFocusIn() const { return settings_.TargetWindow; }

void CWizGeneralCore::TargetWindowFocusOut(const std::string& text)
{
    settings_.TargetWindow = text;
    Refresh();
}

std::string CWizGeneralCore::ChannelsFocusIn() const { return settings_.Channels; }

void CWizGeneralCore::ChannelsFocusOut(const std::string& text)
{
    settings_.Channels = NormalizeChannelList(text);
    Refresh();
}

void CWizGeneralCore::ChooseIncoming()
{
    const std::string dir = host_.SelectDirectory(settings_.DirIncoming);
    // The folder ends with a separator, as every Incoming Directory does: received files are
    // joined to it by name, and the Directory List entries it is compared with end so too.
    if (!dir.empty()) ApplyChosenIncomingDirectory(settings_, dir, prompter_);
    Refresh();
}

bool CWizGeneralCore::OnWizardFinish()
{
    settings_.RandomPick = RandomPick != 0 ? 1 : 0;
    settings_.RemoteControl = RemoteControl != 0 ? 1 : 0;
    settings_.AcceptRequests = AcceptRequests != 0 ? 1 : 0;
    settings_.LocalDisplay = LocalDisplay != 0 ? 1 : 0;
    return true;
}
