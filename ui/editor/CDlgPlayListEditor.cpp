// CDlgPlayListEditor: the layout of the editor window, the adapters to the core, and the
// event rules (a field that loses the focus is stored, the list and the combo switch
// the view when they take the focus, Enter walks the fields).
#include "ui/editor/CDlgPlayListEditor.h"

#include "app/CDlgPlayListEditorCore.h"
#include "platform/ITrash.h"
#include "ui/common/MakeButton.h"
#include "ui/editor/CAuditionerPanel.h"
#include "ui/editor/CEditorDialogs.h"
#include "ui/editor/CEditorInfoPanel.h"
#include "ui/editor/CEditorListPanel.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QMenuBar>
#include <QRadioButton>
#include <QVBoxLayout>

// Builds the editor window and passes user actions to core_, which drives the widgets through the
// IPlayListEditorView methods. Help aside, commands run inside Run or RunCommand, which raise
// busy_; while it is above zero, selection, combo and focus changes are not reported, so what the
// core changes does not start another command. busy_ is a counter because the calls nest: a
// command takes it to 1, and SetListRows called from it goes to 2 and back to 1. The constructor
// gives the core its view, dialogs and trash before OnInitDialog, and the destructor takes them
// away again.
void CDlgPlayListEditor::RunCommand(void (CDlgPlayListEditorCore::*command)())
{
    ++busy_;
    (core_.*command)();
    --busy_;
}

// Widgets come first, then the pointers the core needs, then the connections, and OnInitDialog
// last, since that call may already use all of them. core and trash are kept by reference or
// address and must outlive the window.
CDlgPlayListEditor::CDlgPlayListEditor(CDlgPlayListEditorCore& core, IPrompter* prompter,
                                       ITrash& trash, QWidget* parent, IEditorDialogs* dialogs)
    : QDialog(parent), core_(core)
{
    setObjectName(QStringLiteral("playListEditor"));
    setWindowTitle(QStringLiteral("Playlist Editor"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    // Made in the order the Tab key walks them.
    listPanel_ = new CEditorListPanel(this);
    // The buttons get this window as their parent at once, which fixes their place in the Tab
    // order; the layout itself has no owner until columns takes it below.
    QLayout* commands = BuildCommands();
    infoPanel_ = new CEditorInfoPanel(this);
    auditioner_ = new CAuditionerPanel(this);

    auto* right = new QVBoxLayout;
    right->addWidget(infoPanel_);
    right->addWidget(auditioner_);
    right->addStretch(1);
    auto* columns = new QHBoxLayout;
    columns->addWidget(listPanel_, 3);
    columns->addLayout(commands);
    columns->addLayout(right, 4);

    auto* bar = new QMenuBar(this);
    bar->setObjectName(QStringLiteral("editorMenu"));
    BuildMenu(bar);
    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(bar);
    layout->addLayout(columns);
    resize(860, 480);

    // Enter presses Apply, the one default button, wherever the focus is.
    for (QPushButton* b : findChildren<QPushButton*>()) b->setAutoDefault(false);
    // Looked up by object name, so BuildCommands must have run. The loop before it clears
    // autoDefault, which a QPushButton in a dialog has by default and which would let a focused
    // button take over Enter.
    Button("applyButton")->setDefault(true);

    // A caller's dialogs stay the caller's; only those made here are owned, through ownDialogs_,
    // and go with the window.
    if (dialogs == nullptr) {
        ownDialogs_ = std::make_unique<CEditorDialogs>(this, prompter);
        dialogs = ownDialogs_.get();
    }
    core_.SetView(this);
    core_.SetDialogs(dialogs);
    core_.SetTrash(&trash);
    Connect();
    for (QWidget* w :
         std::initializer_list<QWidget*>{List(), Combo(), TitleEdit(), DescEdit(), TimeEdit()})
        w->installEventFilter(this);

    // Under Run, because the signals and the event filter are already live: filling the list and
    // the combo for the first time must not count as the user selecting something.
    Run([this] { core_.OnInitDialog(); });
}

QLayout* CDlgPlayListEditor::BuildCommands()
{
    auto* commands = new QVBoxLayout;
    const std::pair<const char*, const char*> upper[] = {{"Scan For\nNew Files", "scanButton"},
                                                         {"Remove", "removeButton"},
                                                         {"Delete", "deleteButton"},
                                                         {"&Options", "optionsButton"}};
    for (const auto& [text, name] : upper)
        commands->addWidget(MakeButton(QString::fromLatin1(text), name, this));
    commands->addStretch(1);
    const std::pair<const char*, const char*> lower[] = {
        {"Apply", "applyButton"}, {"&Done", "doneButton"}, {"Help", "helpButton"}};
    for (const auto& [text, name] : lower)
        commands->addWidget(MakeButton(QString::fromLatin1(text), name, this));
    return commands;
}

CDlgPlayListEditor::~CDlgPlayListEditor()
{
    // The core outlives the window; it must not talk to widgets that are gone.
    core_.SetView(nullptr);
    // ownDialogs_ is destroyed right after this body, so the core's pointer to it has to go first.
    core_.SetDialogs(nullptr);
    core_.SetTrash(nullptr);
}

void CDlgPlayListEditor::Connect()
{
    using TCommand = void (CDlgPlayListEditorCore::*)();
    // Each row ties a button's object name to the core command it runs. Some of these buttons are
    // not made in BuildCommands but found inside the panels, so the panels must exist before
    // Connect is called.
    const std::pair<const char*, TCommand> buttons[] = {
        {"scanButton", &CDlgPlayListEditorCore::ScanForNewFiles},
        {"removeButton", &CDlgPlayListEditorCore::Remove},
        {"deleteButton", &CDlgPlayListEditorCore::Delete},
        {"optionsButton", &CDlgPlayListEditorCore::Options},
        {"applyButton", &CDlgPlayListEditorCore::Apply},
        {"renameButton", &CDlgPlayListEditorCore::Rename},
        {"stopButton", &CDlgPlayListEditorCore::StopAuditioner},
        {"playButton", &CDlgPlayListEditorCore::Play},
        {"saveFileButton", &CDlgPlayListEditorCore::SaveFile},
        {"auditionDeleteButton", &CDlgPlayListEditorCore::AuditionDelete},
    };
    for (const auto& [name, command] : buttons) {
        // A plain copy, because a lambda cannot capture a structured binding before C++20.
        const TCommand run = command;
        connect(Button(name), &QPushButton::clicked, this, [this, run] { RunCommand(run); });
    }
    connect(Button("rescanButton"), &QPushButton::clicked, this,
            [this] { Run([this] { core_.RescanIncoming(); }); });
    connect(Button("doneButton"), &QPushButton::clicked, this, &CDlgPlayListEditor::accept);
    connect(Button("helpButton"), &QPushButton::clicked, this, [this] { core_.Help("editor"); });

    // This binds to the selection model the view has now; calling setModel on the view later would
    // give it a new one without this connection.
    connect(List()->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (busy_ == 0) Run([this] { core_.OnListSelectionChange(); });
    });
    connect(List(), &QListView::doubleClicked, this, [this] {
        if (busy_ == 0) Run([this] { core_.OnListDoubleClick(); });
    });
    // currentIndexChanged also fires when code changes the index, as SelectComboRow may do, so the
    // busy_ test is what tells a user's choice from the core's.
    connect(Combo(), &QComboBox::currentIndexChanged, this, [this] {
        if (busy_ == 0) Run([this] { core_.OnComboSelectionChange(); });
    });
    // clicked is not emitted when code calls setChecked, so the radios need no busy_ test.
    connect(MasterRadio(), &QRadioButton::clicked, this,
            [this] { Run([this] { core_.SwitchToView(CDlgPlayListEditorCore::kMasterView); }); });
    connect(AuditionRadio(), &QRadioButton::clicked, this,
            [this] { Run([this] { core_.SwitchToView(CDlgPlayListEditorCore::kAuditionView); }); });
}

bool CDlgPlayListEditor::eventFilter(QObject* watched, QEvent* event)
{
    // Taking the focus switches the view, without a click on a row being needed. The event is only
    // observed here and still reaches the widget through the return at the end.
    if (busy_ == 0 && event->type() == QEvent::FocusIn) {
        if (watched == List())
            Run([this] { core_.SwitchToView(CDlgPlayListEditorCore::kMasterView); });
        if (watched == Combo())
            Run([this] { core_.SwitchToView(CDlgPlayListEditorCore::kAuditionView); });
    }
    // Qt sends FocusOut to the old widget before FocusIn to the new one, so going from the title
    // to the list first stores the field and then switches to the master view. In the other order
    // the field would be stored after the switch.
    if (busy_ == 0 && event->type() == QEvent::FocusOut &&
        (watched == TitleEdit() || watched == DescEdit() || watched == TimeEdit())) {
        // Only a move to another control of this window counts as leaving the field; a
        // message box or another window taking the focus does not.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            Run([this] { core_.OnFieldLeft(); });
    }
    if (watched == List() && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Key_Return is the main key and Key_Enter the one on the keypad. Returning true ends the
        // event here; passed on, it could also reach the dialog and press the default Apply
        // button, running Apply twice.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            Run([this] { core_.Apply(); });
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Both the Done button and Exit Editor in the menu end here. The core finishes first, while the
// window and its fields are still there to be read, and only then does the dialog close with
// Accepted.
void CDlgPlayListEditor::accept()
{
    Run([this] { core_.Done(); });
    QDialog::accept();
}

// The search goes through all descendants, so buttons inside the panels are found too. An unknown
// name gives null, so names used here must match the object names set when the widgets were built.
QPushButton* CDlgPlayListEditor::Button(const char* name) const
{
    return findChild<QPushButton*>(QString::fromLatin1(name));
}

QAction* CDlgPlayListEditor::Action(const char* name) const
{
    return findChild<QAction*>(QString::fromLatin1(name));
}

// ---- the controls ---------------------------------------------------------------------

QListView* CDlgPlayListEditor::List() const { return listPanel_->List(); }
QLabel* CDlgPlayListEditor::ListLabel() const { return listPanel_->Label(); }
QComboBox* CDlgPlayListEditor::Combo() const { return auditioner_->Combo(); }
QLineEdit* CDlgPlayListEditor::FilenameEdit() const { return infoPanel_->Fields().Filename(); }
QLineEdit* CDlgPlayListEditor::TitleEdit() const { return infoPanel_->Fields().TitleEdit(); }
QLineEdit* CDlgPlayListEditor::DescEdit() const { return infoPanel_->Fields().DescEdit(); }
QLineEdit* CDlgPlayListEditor::TimeEdit() const { return infoPanel_->Fields().TimeEdit(); }
QLabel* CDlgPlayListEditor::StatusLabel() const { return auditioner_->Status(); }
QRadioButton* CDlgPlayListEditor::MasterRadio() const { return infoPanel_->MasterRadio(); }
QRadioButton* CDlgPlayListEditor::AuditionRadio() const { return infoPanel_->AuditionRadio(); }

// ---- IPlayListEditorView --------------------------------------------------------------
// Changes the core makes are not user actions: busy_ keeps their signals from coming back.

void CDlgPlayListEditor::SetListRows(const std::vector<std::string>& rows)
{
    Run([&] { listPanel_->SetRows(rows); });
}

void CDlgPlayListEditor::DeleteListRow(int row)
{
    Run([&] { listPanel_->DeleteRow(row); });
}

int CDlgPlayListEditor::ListRowCount() const { return listPanel_->RowCount(); }

std::string CDlgPlayListEditor::ListRowText(int row) const { return listPanel_->RowText(row); }

std::vector<int> CDlgPlayListEditor::ListSelection() const { return listPanel_->Selection(); }

int CDlgPlayListEditor::ListCaret() const { return listPanel_->Caret(); }

void CDlgPlayListEditor::SelectListRow(int row)
{
    Run([&] { listPanel_->SelectRow(row); });
}

void CDlgPlayListEditor::SetComboRows(const std::vector<std::string>& rows)
{
    Run([&] { auditioner_->SetRows(rows); });
}

int CDlgPlayListEditor::ComboRowCount() const { return auditioner_->RowCount(); }

std::string CDlgPlayListEditor::ComboRowText(int row) const { return auditioner_->RowText(row); }

int CDlgPlayListEditor::ComboSelection() const { return auditioner_->Selection(); }

void CDlgPlayListEditor::SelectComboRow(int row)
{
    Run([&] { auditioner_->SelectRow(row); });
}

SEditorFields CDlgPlayListEditor::ReadFields() const { return infoPanel_->ReadFields(); }

void CDlgPlayListEditor::ShowFields(const SEditorFields& f) { infoPanel_->ShowFields(f); }

void CDlgPlayListEditor::SetStatusText(const std::string& text) { auditioner_->SetStatus(text); }

void CDlgPlayListEditor::ShowView(int view) { infoPanel_->ShowView(view); }

// Applies one set of flags across the command buttons and all three panels. The play flag alone
// drives the auditioner's file commands, and the list's label comes along in the same struct.
void CDlgPlayListEditor::SetEnables(const SEditorEnables& e)
{
    Button("removeButton")->setEnabled(e.remove);
    Button("deleteButton")->setEnabled(e.deleteFile);
    auditioner_->SetFileCommandsEnabled(e.play);
    infoPanel_->Fields().SetEnabled(e.fields);
    Button("scanButton")->setEnabled(e.scan);
    listPanel_->SetLabel(e.listLabel);
}

EEditorControl CDlgPlayListEditor::FocusedControl() const
{
    // QWidget::focusWidget gives the child that last took the focus in this window, even while
    // another window is active, so the answer survives a message box.
    const QWidget* focus = focusWidget();
    if (focus == List()) return EEditorControl::List;
    if (focus == Combo()) return EEditorControl::Combo;
    if (focus == TitleEdit()) return EEditorControl::Title;
    if (focus == DescEdit()) return EEditorControl::Description;
    if (focus == TimeEdit()) return EEditorControl::Time;
    // Other means a control with no value of its own in the enum, such as a button; None means
    // that no child has had the focus.
    return focus != nullptr ? EEditorControl::Other : EEditorControl::None;
}

void CDlgPlayListEditor::FocusControl(EEditorControl control)
{
    // Stays null for Other and None, which leaves the focus where it is.
    QWidget* target = nullptr;
    switch (control) {
    case EEditorControl::List: target = List(); break;
    case EEditorControl::Combo: target = Combo(); break;
    case EEditorControl::Title: target = TitleEdit(); break;
    case EEditorControl::Description: target = DescEdit(); break;
    case EEditorControl::Time: target = TimeEdit(); break;
    default: break;
    }
    // The focus moves as part of the command: the field it leaves was just stored.
    Run([target] {
        // OtherFocusReason would pass the reason test in eventFilter; it is the raised busy_ that
        // keeps OnFieldLeft and SwitchToView from running during this move.
        if (target != nullptr) target->setFocus(Qt::OtherFocusReason);
    });
}
