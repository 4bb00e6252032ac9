// CFakeMci: records every MCI command string and answers from a script.
#pragma once

#include "platform/IMci.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

class CFakeMci final : public IMci {
public:
    struct SCommand {
        std::string text;
        bool notify = false;
        std::size_t returnSize = 0;
    };

    std::vector<SCommand> commands;           // every SendString, in order
    std::map<std::string, int> failures;      // first word of a command ("open") -> error code
    std::map<int, std::string> errorTexts;    // code -> text that GetErrorString returns
    std::string lengthAnswer = "180000";      // answer of "status sequencer length"
    std::vector<std::size_t> errorTextSizes;  // maxChars of every GetErrorString
    std::vector<std::string> openedPaths;     // the path of every OpenFile

    int SendString(const std::string& command, std::string* returnText, std::size_t returnSize,
                   bool notify) override
    {
        commands.push_back({command, notify, returnSize});
        const std::string verb = command.substr(0, command.find(' '));
        auto failure = failures.find(verb);
        if (failure != failures.end()) return failure->second;
        if (returnText && command.rfind("status ", 0) == 0 && returnSize > 0)
            *returnText = lengthAnswer.substr(0, returnSize - 1);
        return 0;
    }

    // Recorded as the command it stands for, the path put in as it is.
    int OpenFile(const std::string& path, const std::string& alias, bool notify) override
    {
        openedPaths.push_back(path);
        return SendString("open \"" + path + "\" alias " + alias + " wait", nullptr, 0, notify);
    }

    std::string GetErrorString(int code, std::size_t maxChars) override
    {
        errorTextSizes.push_back(maxChars);
        auto text = errorTexts.find(code);
        std::string result = text == errorTexts.end() ? "Unknown MCI error." : text->second;
        return maxChars > 0 ? result.substr(0, maxChars - 1) : std::string();
    }

    void SetNotifyHandler(std::function<void(EMciNotify)> handler) override
    {
        handler_ = std::move(handler);
    }

    // Delivers a completion notice as the platform would, on the UI thread.
    void Notify(EMciNotify code)
    {
        if (handler_) handler_(code);
    }

    std::vector<std::string> Texts() const
    {
        std::vector<std::string> texts;
        for (const auto& c : commands) texts.push_back(c.text);
        return texts;
    }

private:
    std::function<void(EMciNotify)> handler_;
};
