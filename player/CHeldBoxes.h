// CHeldBoxes: a prompter that keeps the message boxes it is asked for, to be shown later.
//
// A start of a song collects its failure boxes here, so the scheduler decides what comes next
// before any box opens: a modal box keeps the tick running, and what it decides under the box
// must not depend on a start that is only half done.
#pragma once

#include "platform/IPrompter.h"

#include <vector>

class CHeldBoxes final : public IPrompter {
public:
    // Every box answers with its default button at once; only message boxes are held.
    EPromptAnswer Ask(const SPrompt& prompt) override
    {
        held_.push_back(prompt);
        return prompt.defaultAnswer;
    }
    EImportAnswer AskImport(const std::string&, const std::string&, const std::string&) override
    {
        return EImportAnswer::Cancel;
    }

    const std::vector<SPrompt>& Held() const { return held_; }
    bool Holds(const std::string& text) const
    {
        for (const SPrompt& prompt : held_)
            if (prompt.text == text) return true;
        return false;
    }

private:
    std::vector<SPrompt> held_;
};
