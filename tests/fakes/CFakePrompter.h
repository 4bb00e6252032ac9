// CFakePrompter: records every box the core opens and answers from a script.
#pragma once

#include "platform/IPrompter.h"

#include <deque>
#include <functional>
#include <string>
#include <vector>

class CFakePrompter final : public IPrompter {
public:
    std::vector<SPrompt> prompts;            // every Ask, in order
    std::deque<EPromptAnswer> answers;       // scripted; when empty, the default button
    std::vector<std::string> importQueries;  // filename of every AskImport
    std::vector<std::pair<std::string, std::string>> importTexts;  // (have, newInfo)
    std::deque<EImportAnswer> importAnswers;                       // scripted; when empty, No

    // Runs inside each Ask, as events are dispatched while a real box is open.
    std::function<void(const SPrompt&)> onAsk;

    EPromptAnswer Ask(const SPrompt& prompt) override
    {
        prompts.push_back(prompt);
        if (onAsk) onAsk(prompt);
        if (answers.empty()) return prompt.defaultAnswer;
        EPromptAnswer a = answers.front();
        answers.pop_front();
        return a;
    }

    EImportAnswer AskImport(const std::string& filename, const std::string& have,
                            const std::string& newInfo) override
    {
        importQueries.push_back(filename);
        importTexts.emplace_back(have, newInfo);
        if (importAnswers.empty()) return EImportAnswer::No;
        EImportAnswer a = importAnswers.front();
        importAnswers.pop_front();
        return a;
    }

    // Texts of every box shown so far.
    std::vector<std::string> Texts() const
    {
        std::vector<std::string> t;
        for (const auto& p : prompts) t.push_back(p.text);
        return t;
    }
    std::string LastText() const { return prompts.empty() ? std::string() : prompts.back().text; }
};
