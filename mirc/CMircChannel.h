// CMircChannel: the command channel to mIRC and the process-wide values it depends on.
//
// It owns the DDE client side of the process (absent until DDE is up), the mIRC service name,
// the unreachable flag and the blink phase of the DDE status text, and knows where the
// command batch lives. Every line the program says to mIRC goes out through it.
#pragma once

#include "mirc/CCommandBatch.h"
#include "platform/SPlatform.h"

#include <optional>
#include <string>

class IDdeClient;

// The three spellings under which a batch is handed to the companion script's alias.
enum class EBatchAlias {
    OptionSync,    // "/jg_DDEevent"
    Announcement,  // "/jg_ddeevent"
    QueueDone,     // "//jg_ddeevent"
};

class CMircChannel {
public:
    // `programVersion` is the version the option batch reports to the companion script
    // ("7.17"); the program hands it in, as the channel knows nothing of the program above it.
    explicit CMircChannel(SPlatform platform = {}, std::string programVersion = {})
        : platform_(platform), programVersion_(std::move(programVersion))
    {
    }

    const SPlatform& GetPlatform() const { return platform_; }
    const std::string& GetProgramVersion() const { return programVersion_; }

    // The DDE client; null while the DDE library is not initialised, and then every send
    // is dropped without a message.
    void SetClient(IDdeClient* client) { client_ = client; }
    bool HasClient() const { return client_ != nullptr; }

    const std::string& GetServiceName() const { return serviceName_; }
    void SetServiceName(const std::string& name) { serviceName_ = name; }
    void ClearServiceName() { serviceName_.clear(); }

    bool IsUnreachable() const { return unreachable_; }
    bool GetBlinkPhase() const { return blink_; }

    // The program directory, ending with its separator (or empty); the batch lives there.
    void SetProgramDirectory(const std::string& dir) { programDirectory_ = dir; }
    const std::string& GetProgramDirectory() const { return programDirectory_; }
    std::string BatchPath() const { return programDirectory_ + kCommandBatchName; }
    CCommandBatch MakeBatch() const { return CCommandBatch(platform_.fs, BatchPath()); }

    // Hands one command line to the mIRC instance of `service` on the topic "command", in a
    // conversation of its own. Silent: failures show only through the unreachable flag.
    void SendMircCommand(const std::string& service, const std::string& command);

    // A bold, coloured line in mIRC's active window asking the user to switch to us.
    void NotifyMircAttention(const std::string& service);

    // Tells the companion script at `service` to run the closed command batch.
    void HandOverBatch(const std::string& service, EBatchAlias alias);
    // How a writer that adds to the batch opens it: for append, unless the batch has been
    // handed over since the last such writer. Its lines have then been run already, and the
    // queue report's closing line has no line end: a line appended to it would be glued on.
    EBatchMode AddingMode() const { return handedOver_ ? EBatchMode::Fresh : EBatchMode::Append; }
    // An adding writer has opened the batch: later ones append to what it wrote.
    void BatchAddedTo() { handedOver_ = false; }

    static const char* AliasText(EBatchAlias alias);

    // One refresh of the DDE status text: the text the label is to be set to, or nullopt
    // when it keeps its text. Flips the blink phase.
    std::optional<std::string> RefreshStatusText();

private:
    SPlatform platform_;
    std::string programVersion_;
    IDdeClient* client_ = nullptr;
    std::string serviceName_;
    bool unreachable_ = false;
    bool blink_ = false;
    bool handedOver_ = false;
    std::string shownStatus_;
    std::string programDirectory_;
};
