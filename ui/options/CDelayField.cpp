// CDelayField: the edit, the two arrows and the clamp.
#include "ui/options/CDelayField.h"

#include "app/OptionRules.h"
#include "ui/common/TextCodec.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

// Keeps one integer setting and its edit box in step. The setting is held by reference, so it must
// outlive the field, and a commit writes straight into it. Losing the focus and clicking an arrow
// both end in Commit, which parses the text, stores the number and shows it again through Load;
// until then the text and the setting may differ.
CDelayField::CDelayField(const char* name, int& delay, QWidget* parent)
    : QWidget(parent), delay_(delay)
{
    const QString base = QString::fromLatin1(name);
    setObjectName(base);
    edit_ = new QLineEdit(this);
    edit_->setObjectName(base + QStringLiteral("Edit"));
    edit_->setMaximumWidth(48);
    up_ = new QToolButton(this);
    up_->setObjectName(base + QStringLiteral("Up"));
    up_->setArrowType(Qt::UpArrow);
    down_ = new QToolButton(this);
    down_->setObjectName(base + QStringLiteral("Down"));
    down_->setArrowType(Qt::DownArrow);
    for (QToolButton* b : {up_, down_}) {
        b->setAutoRepeat(true);
        b->setFixedSize(16, 11);
        // Keeps the arrows out of the tab chain, so Tab goes from the edit to the next field.
        b->setFocusPolicy(Qt::NoFocus);
    }
    auto* arrows = new QVBoxLayout;
    arrows->setContentsMargins(0, 0, 0, 0);
    arrows->setSpacing(0);
    arrows->addWidget(up_);
    arrows->addWidget(down_);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    layout->addWidget(edit_);
    layout->addLayout(arrows);

    edit_->installEventFilter(this);
    connect(up_, &QToolButton::clicked, this, [this] { Step(1); });
    connect(down_, &QToolButton::clicked, this, [this] { Step(-1); });
    Load();
}

void CDelayField::Load() { edit_->setText(QString::number(delay_)); }

void CDelayField::Commit()
{
    delay_ = ParseDelayText(FromQString(edit_->text()), delay_);
    Load();
}

void CDelayField::Step(int by)
{
    // The arrow works on what the field shows, even mid-edit, then stores like leaving it.
    const int shown = ParseDelayText(FromQString(edit_->text()), delay_);
    // The sum may leave the range for a moment: at 30 the up arrow writes 31, and Commit brings it
    // back to 30.
    edit_->setText(QString::number(shown + by));
    Commit();
}

bool CDelayField::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == edit_ && event->type() == QEvent::FocusOut) Commit();
    // The event is passed on, so the edit still handles its own loss of focus.
    return QWidget::eventFilter(watched, event);
}
