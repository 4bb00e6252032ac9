// IPrompter: message boxes and questions, as the core asks them.
//
// The core never opens a window itself; it states the text, the buttons, the icon and
// the default button, and acts on the answer. The UI shows a modal box; tests script it.
#pragma once

#include <string>

enum class EPromptButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class EPromptIcon { None, Error, Warning, Information, Question };
enum class EPromptAnswer { Ok, Cancel, Yes, No };

struct SPrompt {
    std::string text;
    EPromptButtons buttons = EPromptButtons::Ok;
    EPromptIcon icon = EPromptIcon::None;
    // The button that Enter presses; Ok for an Ok box, Yes for a question unless stated.
    EPromptAnswer defaultAnswer = EPromptAnswer::Ok;
    // Stays above every other window (the suggestion question).
    bool systemModal = false;
};

// The answers of the Import Query dialog.
enum class EImportAnswer { Yes, No, All, None, Cancel };

class IPrompter {
public:
    virtual ~IPrompter() = default;

    virtual EPromptAnswer Ask(const SPrompt& prompt) = 0;

    // The Import Query dialog: the same file, the information the user has and the new one.
    virtual EImportAnswer AskImport(const std::string& filename, const std::string& have,
                                    const std::string& newInfo) = 0;

    // Shorthands for the common boxes.
    void Error(const std::string& text) { Ask({text, EPromptButtons::Ok, EPromptIcon::Error}); }
    void Warning(const std::string& text) { Ask({text, EPromptButtons::Ok, EPromptIcon::Warning}); }
    void Info(const std::string& text)
    {
        Ask({text, EPromptButtons::Ok, EPromptIcon::Information});
    }
};
