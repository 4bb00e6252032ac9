// CPlaceholderField: placeholder text, the edit under way and its commit.
#include "ui/options/CPlaceholderField.h"

#include "app/OptionRules.h"
#include "ui/common/TextCodec.h"

// Binds a line edit to one setting through two callbacks, value_ to read it and commit_ to store
// it, with editing_ marking the time between gaining the focus and the commit.
CPlaceholderField::CPlaceholderField(const char* name, const char* placeholder,
                                     std::function<std::string()> value,
                                     std::function<void(const std::string&)> commit,
                                     QWidget* parent)
    : QLineEdit(parent), placeholder_(placeholder), value_(std::move(value)),
      commit_(std::move(commit))
{
    setObjectName(QString::fromLatin1(name));
    Refresh();
}

void CPlaceholderField::Refresh() { setText(ToQString(PlaceholderText(value_(), placeholder_))); }

void CPlaceholderField::CommitIfEditing()
{
    if (!editing_) return;
    // Cleared before commit_ runs, so that a rule which takes the focus away, say with a message
    // box, does not bring this text back here for a second commit.
    editing_ = false;
    commit_(FromQString(text()));
}

void CPlaceholderField::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    if (editing_) return;
    setText(ToQString(value_()));
    editing_ = true;
}

void CPlaceholderField::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    CommitIfEditing();
}
