// CFilterDlg: the "Playlist Filter" dialog.
//
// The dialog keeps its own working copies of the two search texts, apart from what the
// edits show: an empty text shows "<Anything>" until its edit takes the focus.
#include "ui/main/CFilterDlg.h"

#include "ui/common/TextCodec.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Edits six filter criteria in three layers: the controls, the working values behind them, and the
// result a caller reads. ReadControls() moves the combos and the check box into values_, Refresh()
// pushes values_ and the working texts back out, and refreshing_ keeps the second from setting off
// the first. The two texts travel apart, through the event filter, as the focus enters and leaves
// their edits. accept() gathers everything and copies it to result_.
QComboBox* MakeFieldCombo(QWidget* parent, const char* name)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QString::fromLatin1(name));
    combo->addItems({QStringLiteral("<Any field>"), QStringLiteral("Filenames"),
                     QStringLiteral("Titles"), QStringLiteral("Descriptions")});
    return combo;
}

// Values outside a combo's items still select nothing rather than failing.
void SetComboIndex(QComboBox* combo, int index)
{
    combo->setCurrentIndex(index >= 0 && index < combo->count() ? index : -1);
}

// With nothing selected the stored value stays. A field of 7, say, has no item, so SetComboIndex()
// selects -1 and this hands 7 back, leaving the value as it was after OK.
int ComboIndex(const QComboBox* combo, int keep)
{
    return combo->currentIndex() < 0 ? keep : combo->currentIndex();
}

}  // namespace

CFilterDlg::CFilterDlg(const SFilterValues& values, QWidget* parent)
    : QDialog(parent), values_(values), result_(values)
{
    setObjectName(QStringLiteral("filterDialog"));
    setWindowTitle(QStringLiteral("Playlist Filter"));

    auto* explanation = new QLabel(
        QStringLiteral(
            "Jinglor can filter your Playlist and show just the entries that match the search "
            "criteria specified below."),
        this);
    explanation->setWordWrap(true);

    field1_ = MakeFieldCombo(this, "filterField1Combo");
    text1_ = new QLineEdit(this);
    text1_->setObjectName(QStringLiteral("filterText1Edit"));
    logic_ = new QComboBox(this);
    logic_->setObjectName(QStringLiteral("filterLogicCombo"));
    logic_->addItems({QStringLiteral("<OK>"), QStringLiteral("AND"), QStringLiteral("OR"),
                      QStringLiteral("BUT NOT")});
    whose_ = new QLabel(QStringLiteral("whose:"), this);
    whose_->setObjectName(QStringLiteral("filterWhoseLabel"));
    field2_ = MakeFieldCombo(this, "filterField2Combo");
    contain2_ = new QLabel(QStringLiteral("contain:"), this);
    contain2_->setObjectName(QStringLiteral("filterContain2Label"));
    text2_ = new QLineEdit(this);
    text2_->setObjectName(QStringLiteral("filterText2Edit"));
    noLength_ =
        new QCheckBox(QStringLiteral("Show only entries that don't have lengths set."), this);
    noLength_->setObjectName(QStringLiteral("filterNoLengthCheck"));

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Show entries whose:"), this), 0, 0);
    grid->addWidget(field1_, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("contain:"), this), 0, 2);
    grid->addWidget(text1_, 0, 3);
    grid->addWidget(logic_, 1, 0);
    grid->addWidget(whose_, 2, 0, Qt::AlignRight);
    grid->addWidget(field2_, 2, 1);
    grid->addWidget(contain2_, 2, 2);
    grid->addWidget(text2_, 2, 3);

    auto* buttons = new QDialogButtonBox(this);
    ok_ = buttons->addButton(QDialogButtonBox::Ok);
    ok_->setObjectName(QStringLiteral("filterOkButton"));
    QPushButton* cancel = buttons->addButton(QDialogButtonBox::Cancel);
    cancel->setObjectName(QStringLiteral("filterCancelButton"));
    resetAll_ = buttons->addButton(QStringLiteral("Reset All"), QDialogButtonBox::ResetRole);
    resetAll_->setObjectName(QStringLiteral("filterResetAllButton"));
    ok_->setDefault(true);
    // A focused auto-default button takes the default over from OK; with the property off, these
    // two leave Enter to OK.
    cancel->setAutoDefault(false);
    resetAll_->setAutoDefault(false);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(explanation);
    layout->addLayout(grid);
    layout->addWidget(noLength_);
    layout->addWidget(buttons);

    connect(ok_, &QPushButton::clicked, this, &CFilterDlg::accept);
    connect(cancel, &QPushButton::clicked, this, &CFilterDlg::reject);
    connect(resetAll_, &QPushButton::clicked, this, &CFilterDlg::ResetAll);
    for (QComboBox* combo : {field1_, logic_, field2_}) {
        // currentIndexChanged also fires when code sets an index, so changes made by Refresh() and
        // by the initial load are dropped here. The check box below uses clicked, which
        // setChecked() does not send, and needs no such test.
        connect(combo, &QComboBox::currentIndexChanged, this, [this] {
            if (refreshing_) return;
            ReadControls();
            Refresh();
        });
    }
    connect(noLength_, &QCheckBox::clicked, this, [this] {
        ReadControls();
        Refresh();
    });
    // The check box and the buttons are left out, so Return pressed there is not turned into a
    // focus move.
    for (QWidget* w : std::initializer_list<QWidget*>{field1_, text1_, logic_, field2_, text2_})
        w->installEventFilter(this);

    working1_ = values_.text1;
    working2_ = values_.text2;
    // Without the flag, setting the first combo would run ReadControls() while the others still
    // stand at item 0: with field1 = 1 and field2 = 2, field2 would be overwritten by 0 before its
    // own combo was set.
    refreshing_ = true;
    SetComboIndex(field1_, values_.field1);
    SetComboIndex(field2_, values_.field2);
    SetComboIndex(logic_, values_.logic);
    noLength_->setChecked(values_.noLength != 0);
    refreshing_ = false;
    Refresh();
}

// Leaves the two texts alone, since an edit without the focus may be showing kAnything instead of
// its real content.
void CFilterDlg::ReadControls()
{
    values_.field1 = ComboIndex(field1_, values_.field1);
    values_.field2 = ComboIndex(field2_, values_.field2);
    values_.logic = ComboIndex(logic_, values_.logic);
    values_.noLength = noLength_->isChecked() ? 1 : 0;
}

void CFilterDlg::Refresh()
{
    refreshing_ = true;
    // An edit that has the focus is being typed into: leave its text alone.
    if (!text1_->hasFocus())
        text1_->setText(working1_.empty() ? QString::fromLatin1(kAnything) : ToQString(working1_));
    if (!text2_->hasFocus())
        text2_->setText(working2_.empty() ? QString::fromLatin1(kAnything) : ToQString(working2_));
    const bool second = values_.logic != 0;
    for (QWidget* w : std::initializer_list<QWidget*>{field2_, text2_, whose_, contain2_})
        w->setEnabled(second);
    SetComboIndex(field1_, values_.field1);
    SetComboIndex(field2_, values_.field2);
    SetComboIndex(logic_, values_.logic);
    noLength_->setChecked(values_.noLength != 0);
    refreshing_ = false;
}

// Touches only the working state, so Cancel after Reset All still gives the caller the original
// criteria.
void CFilterDlg::ResetAll()
{
    values_.field1 = 0;
    values_.field2 = 0;
    values_.logic = 0;
    values_.noLength = 0;
    working1_.clear();
    working2_.clear();
    Refresh();
}

// Returns false only for a widget outside the cycle, null included. With logic 0, Return in the
// logic combo (index 2) tries 3 and 4, finds both disabled, and wraps to (2 + 3) % 5 = 0, the
// first field combo. Step 5 comes back to the starting widget.
bool CFilterDlg::FocusNextInCycle(QWidget* from)
{
    const QWidget* cycle[] = {field1_, text1_, logic_, field2_, text2_};
    constexpr int n = 5;
    int at = -1;
    for (int i = 0; i < n; ++i)
        if (cycle[i] == from) at = i;
    if (at < 0) return false;
    // Disabled controls of the second criterion are passed over.
    for (int step = 1; step <= n; ++step) {
        auto* next = const_cast<QWidget*>(cycle[(at + step) % n]);
        if (next->isEnabled()) {
            next->setFocus(Qt::TabFocusReason);
            return true;
        }
    }
    return true;
}

bool CFilterDlg::eventFilter(QObject* watched, QEvent* event)
{
    auto* edit = qobject_cast<QLineEdit*>(watched);
    if (edit && (edit == text1_ || edit == text2_)) {
        std::string& working = edit == text1_ ? working1_ : working2_;
        if (event->type() == QEvent::FocusIn) {
            // Swaps the placeholder for the real text, so that kAnything is not picked up as a
            // search text when the focus leaves.
            edit->setText(ToQString(working));
        } else if (event->type() == QEvent::FocusOut) {
            ReadControls();
            // The text is stored before Refresh(), which writes it back, or kAnything if it is
            // empty, now that the edit no longer has the focus.
            working = FromQString(edit->text());
            Refresh();
        }
    }
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            key->modifiers() == Qt::NoModifier) {
            if (FocusNextInCycle(qobject_cast<QWidget*>(watched))) return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Only a focused edit is read directly: the other one may show kAnything, and its working copy has
// been current since it lost the focus.
void CFilterDlg::accept()
{
    // The edit with the focus has not handed its text over yet.
    if (text1_->hasFocus()) working1_ = FromQString(text1_->text());
    if (text2_->hasFocus()) working2_ = FromQString(text2_->text());
    ReadControls();
    values_.text1 = working1_;
    values_.text2 = working2_;
    result_ = values_;
    QDialog::accept();
}
