// CPlaceholderField: a text field bound to one setting, showing a placeholder while the
// setting is empty.
//
// Getting the focus shows the setting's real text for editing; losing it hands the text to
// the page's rule (which checks and stores it) once per edit. A page commits a field that
// still has the focus when it is left, so an edit ended with Enter or Escape is not lost.
#pragma once

#include <QLineEdit>

#include <functional>
#include <string>

class CPlaceholderField final : public QLineEdit {
    Q_OBJECT
public:
    CPlaceholderField(const char* name, const char* placeholder, std::function<std::string()> value,
                      std::function<void(const std::string&)> commit, QWidget* parent);

    // Shows the setting, or the placeholder when it is empty.
    void Refresh();
    // Runs the rule on the text being edited, if an edit is under way.
    void CommitIfEditing();
    bool IsEditing() const { return editing_; }

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    const char* placeholder_;
    std::function<std::string()> value_;
    std::function<void(const std::string&)> commit_;
    bool editing_ = false;
};
