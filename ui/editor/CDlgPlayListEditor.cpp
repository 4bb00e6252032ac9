// CDlgPlayListEditor: the layout of the editor window and its menu, the adapters to the core,
// and the event rules (a field that loses the focus is stored, the list and the combo switch
// the view when they take the focus, Enter walks the fields).
#include "ui/editor/CDlgPlayListEditor.h"

#include "app/CDlgPlayListEditorCore.h"
#include "platform/qt/CQtTrash.h"
#include "ui/common/Icons.h"
#include "ui/common/MakeButton.h"
#include "ui/common/TextCodec.h"
#include "ui/editor/CEditorDialogs.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QStringListModel>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QStringList ToQStrings(const std::vector<std::string>& rows)
{
    QStringList list;
    list.reserve(static_cast<qsizetype>(rows.size()));
    for (const std::string& row : rows) list << ToQString(row);
    return list;
}

}  // namespace

template <typename F> void CDlgPlayListEditor::Run(F command)
{
    ++busy_;
    command();
    --busy_;
}

void CDlgPlayListEditor::RunCommand(void (CDlgPlayListEditorCore::*command)())
{
    ++busy_;
    (core_.*command)();
    --busy_;
}

CDlgPlayListEditor::CDlgPlayListEditor(CDlgPlayListEditorCore& core, IPrompter* prompter,
                                       QWidget* parent, IEditorDialogs* dialogs, ITrash* trash)
    : QDialog(parent), core_(core)
{
    setObjectName(QStringLiteral("playListEditor"));
    setWindowTitle(QStringLiteral("Playlist Editor"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    // The Master Playlist and the commands beside it.
    listLabel_ = new QLabel(this);
    listLabel_->setObjectName(QStringLiteral("listLabel"));
    listLabel_->setAlignment(Qt::AlignCenter);
    list_ = new QListView(this);
    list_->setObjectName(QStringLiteral("masterList"));
    list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setUniformItemSizes(true);
    model_ = new QStringListModel(this);
    list_->setModel(model_);

    QPushButton* scan = MakeButton(QStringLiteral("Scan For\nNew Files"), "scanButton", this);
    QPushButton* remove = MakeButton(QStringLiteral("Remove"), "removeButton", this);
    QPushButton* del = MakeButton(QStringLiteral("Delete"), "deleteButton", this);
    QPushButton* options = MakeButton(QStringLiteral("&Options"), "optionsButton", this);
    QPushButton* apply = MakeButton(QStringLiteral("Apply"), "applyButton", this);
    QPushButton* done = MakeButton(QStringLiteral("&Done"), "doneButton", this);
    QPushButton* help = MakeButton(QStringLiteral("Help"), "helpButton", this);

    // File Information.
    filename_ = new QLineEdit(this);
    filename_->setObjectName(QStringLiteral("filename"));
    filename_->setReadOnly(true);
    QPushButton* rename = MakeButton(QStringLiteral("Rename"), "renameButton", this);
    title_ = new QLineEdit(this);
    title_->setObjectName(QStringLiteral("title"));
    desc_ = new QLineEdit(this);
    desc_->setObjectName(QStringLiteral("description"));
    time_ = new QLineEdit(this);
    time_->setObjectName(QStringLiteral("time"));
    masterRadio_ = new QRadioButton(QStringLiteral("Master Playlist"), this);
    masterRadio_->setObjectName(QStringLiteral("masterViewRadio"));
    auditionRadio_ = new QRadioButton(QStringLiteral("Files to be Auditioned"), this);
    auditionRadio_->setObjectName(QStringLiteral("auditionViewRadio"));

    auto* info = new QGroupBox(QStringLiteral("File Information"), this);
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(filename_, 1);
    fileRow->addWidget(rename);
    auto* viewRow = new QHBoxLayout;
    viewRow->addWidget(masterRadio_);
    viewRow->addWidget(auditionRadio_);
    viewRow->addStretch(1);
    auto* form = new QFormLayout(info);
    form->addRow(QStringLiteral("Filename: "), fileRow);
    form->addRow(QStringLiteral("Title: "), title_);
    form->addRow(QStringLiteral("Description: "), desc_);
    form->addRow(QStringLiteral("Time:"), time_);
    form->addRow(QStringLiteral("View:"), viewRow);

    // The Auditioner.
    combo_ = new QComboBox(this);
    combo_->setObjectName(QStringLiteral("auditionCombo"));
    QPushButton* rescan = MakeButton(QStringLiteral("Rescan"), "rescanButton", this);
    QPushButton* stop = MakeButton(QString(), "stopButton", this);
    stop->setIcon(GetIconByResource(168));
    stop->setToolTip(QStringLiteral("Stop"));
    QPushButton* play = MakeButton(QString(), "playButton", this);
    play->setIcon(GetIconByResource(163));
    play->setToolTip(QStringLiteral("Play"));
    QPushButton* saveFile = MakeButton(QStringLiteral("Save File"), "saveFileButton", this);
    QPushButton* auditionDelete =
        MakeButton(QStringLiteral("Delete"), "auditionDeleteButton", this);
    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("auditionStatus"));
    status_->setAlignment(Qt::AlignCenter);
    status_->setWordWrap(true);
    status_->setMinimumHeight(status_->fontMetrics().lineSpacing() * 2);
    auto* auditioner = new QGroupBox(QStringLiteral("Auditioner"), this);
    auto* comboRow = new QHBoxLayout;
    comboRow->addWidget(new QLabel(QStringLiteral("File:"), auditioner));
    comboRow->addWidget(combo_, 1);
    comboRow->addWidget(rescan);
    auto* playRow = new QHBoxLayout;
    playRow->addWidget(stop);
    playRow->addWidget(play);
    playRow->addWidget(saveFile);
    playRow->addWidget(auditionDelete);
    auto* auditionLayout = new QVBoxLayout(auditioner);
    auditionLayout->addLayout(comboRow);
    auditionLayout->addLayout(playRow);
    auditionLayout->addWidget(status_);

    auto* commands = new QVBoxLayout;
    for (QPushButton* b : {scan, remove, del, options}) commands->addWidget(b);
    commands->addStretch(1);
    for (QPushButton* b : {apply, done, help}) commands->addWidget(b);
    auto* left = new QVBoxLayout;
    left->addWidget(listLabel_);
    left->addWidget(list_, 1);
    auto* right = new QVBoxLayout;
    right->addWidget(info);
    right->addWidget(auditioner);
    right->addStretch(1);
    auto* columns = new QHBoxLayout;
    columns->addLayout(left, 3);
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
    apply->setDefault(true);

    if (dialogs == nullptr) {
        ownDialogs_ = std::make_unique<CEditorDialogs>(this, prompter);
        dialogs = ownDialogs_.get();
    }
    if (trash == nullptr) {
        ownTrash_ = std::make_unique<CQtTrash>();
        trash = ownTrash_.get();
    }
    core_.SetView(this);
    core_.SetDialogs(dialogs);
    core_.SetTrash(trash);
    Connect();
    for (QWidget* w : std::initializer_list<QWidget*>{list_, combo_, title_, desc_, time_})
        w->installEventFilter(this);

    Run([this] { core_.OnInitDialog(); });
}

CDlgPlayListEditor::~CDlgPlayListEditor()
{
    // The core outlives the window; it must not talk to widgets that are gone.
    core_.SetView(nullptr);
    core_.SetDialogs(nullptr);
    core_.SetTrash(nullptr);
}

void CDlgPlayListEditor::BuildMenu(QMenuBar* bar)
{
    struct SItem {
        const char* menu;
        const char* text;
        const char* name;
        void (CDlgPlayListEditorCore::*command)();
    };
    const SItem items[] = {
        {"&File", "&New", "newAction", &CDlgPlayListEditorCore::NewPlayList},
        {"&File", "&Load", "loadAction", &CDlgPlayListEditorCore::LoadPlayList},
        {"&File", "&Save", "saveAction", &CDlgPlayListEditorCore::Save},
        {"&File", "Save &As", "saveAsAction", &CDlgPlayListEditorCore::SaveAs},
        {"&File", nullptr, nullptr, nullptr},
        {"&File", "&Import Info from...", "importInfoAction", &CDlgPlayListEditorCore::ImportInfo},
        {"&Export to", "&Jinglor 6.x Playlist", "exportLegacyAction",
         &CDlgPlayListEditorCore::ExportLegacy},
        {"&Export to", "&Text File", "exportTextAction", &CDlgPlayListEditorCore::ExportText},
        {"&File", nullptr, nullptr, nullptr},
        {"&File", "E&xit Editor", "exitAction", nullptr},
        {"&Editor", "Scan For New &Files...", "scanAction",
         &CDlgPlayListEditorCore::ScanForNewFiles},
        {"&Editor", "&Add Specific Files...", "addFilesAction",
         &CDlgPlayListEditorCore::AddSpecificFiles},
        {"&Editor", "&Clean Up List", "cleanUpAction", &CDlgPlayListEditorCore::CleanUpList},
        {"&Editor", nullptr, nullptr, nullptr},
        {"&Editor", "Edit AutoRequest &Ignore List...", "ignoreListAction",
         &CDlgPlayListEditorCore::EditIgnoreList},
        {"&Editor", "&Rescan Incoming Directory", "rescanAction", nullptr},
        {"&Editor", "&Options", "optionsAction", &CDlgPlayListEditorCore::Options},
    };
    QMenu* file = bar->addMenu(QStringLiteral("&File"));
    QMenu* exportTo = nullptr;
    QMenu* editor = bar->addMenu(QStringLiteral("&Editor"));
    QMenu* helpMenu = bar->addMenu(QStringLiteral("&Help"));
    for (const SItem& item : items) {
        const QString menuName = QString::fromLatin1(item.menu);
        QMenu* menu = menuName == QLatin1String("&Editor") ? editor : file;
        if (menuName == QLatin1String("&Export to")) {
            if (exportTo == nullptr) exportTo = file->addMenu(QStringLiteral("&Export to"));
            menu = exportTo;
        }
        if (item.text == nullptr) {
            menu->addSeparator();
            continue;
        }
        QAction* action = menu->addAction(QString::fromLatin1(item.text));
        action->setObjectName(QString::fromLatin1(item.name));
        if (item.command != nullptr) {
            auto command = item.command;
            connect(action, &QAction::triggered, this, [this, command] { RunCommand(command); });
        }
    }
    connect(Action("exitAction"), &QAction::triggered, this, &CDlgPlayListEditor::accept);
    connect(Action("rescanAction"), &QAction::triggered, this,
            [this] { Run([this] { core_.RescanIncoming(); }); });
    const std::pair<const char*, const char*> helps[] = {{"&Editor Help", "editor"},
                                                         {"&Jinglor Help", "contents"},
                                                         {"&Search for help on...", "search"}};
    const char* helpNames[] = {"editorHelpAction", "contentsHelpAction", "searchHelpAction"};
    for (int i = 0; i < 3; ++i) {
        QAction* action = helpMenu->addAction(QString::fromLatin1(helps[i].first));
        action->setObjectName(QString::fromLatin1(helpNames[i]));
        const std::string topic = helps[i].second;
        connect(action, &QAction::triggered, this, [this, topic] { core_.Help(topic); });
    }
}

void CDlgPlayListEditor::Connect()
{
    using TCommand = void (CDlgPlayListEditorCore::*)();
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
        const TCommand run = command;
        connect(Button(name), &QPushButton::clicked, this, [this, run] { RunCommand(run); });
    }
    connect(Button("rescanButton"), &QPushButton::clicked, this,
            [this] { Run([this] { core_.RescanIncoming(); }); });
    connect(Button("doneButton"), &QPushButton::clicked, this, &CDlgPlayListEditor::accept);
    connect(Button("helpButton"), &QPushButton::clicked, this, [this] { core_.Help("editor"); });

    connect(list_->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (busy_ == 0) Run([this] { core_.OnListSelectionChange(); });
    });
    connect(list_, &QListView::doubleClicked, this, [this] {
        if (busy_ == 0) Run([this] { core_.OnListDoubleClick(); });
    });
    connect(combo_, &QComboBox::currentIndexChanged, this, [this] {
        if (busy_ == 0) Run([this] { core_.OnComboSelectionChange(); });
    });
    connect(masterRadio_, &QRadioButton::clicked, this,
            [this] { Run([this] { core_.SwitchToView(CDlgPlayListEditorCore::kMasterView); }); });
    connect(auditionRadio_, &QRadioButton::clicked, this,
            [this] { Run([this] { core_.SwitchToView(CDlgPlayListEditorCore::kAuditionView); }); });
}

bool CDlgPlayListEditor::eventFilter(QObject* watched, QEvent* event)
{
    if (busy_ == 0 && event->type() == QEvent::FocusIn) {
        if (watched == list_)
            Run([this] { core_.SwitchToView(CDlgPlayListEditorCore::kMasterView); });
        if (watched == combo_)
            Run([this] { core_.SwitchToView(CDlgPlayListEditorCore::kAuditionView); });
    }
    if (busy_ == 0 && event->type() == QEvent::FocusOut &&
        (watched == title_ || watched == desc_ || watched == time_)) {
        // Only a move to another control of this window counts as leaving the field; a
        // message box or another window taking the focus does not.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            Run([this] { core_.OnFieldLeft(); });
    }
    if (watched == list_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            Run([this] { core_.Apply(); });
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void CDlgPlayListEditor::accept()
{
    Run([this] { core_.Done(); });
    QDialog::accept();
}

QPushButton* CDlgPlayListEditor::Button(const char* name) const
{
    return findChild<QPushButton*>(QString::fromLatin1(name));
}

QAction* CDlgPlayListEditor::Action(const char* name) const
{
    return findChild<QAction*>(QString::fromLatin1(name));
}

// ---- IPlayListEditorView --------------------------------------------------------------

void CDlgPlayListEditor::SetListRows(const std::vector<std::string>& rows)
{
    ++busy_;
    rows_ = rows;
    model_->setStringList(ToQStrings(rows));
    --busy_;
}

void CDlgPlayListEditor::DeleteListRow(int row)
{
    if (row < 0 || row >= ListRowCount()) return;
    ++busy_;
    rows_.erase(rows_.begin() + row);
    model_->removeRows(row, 1);
    --busy_;
}

std::string CDlgPlayListEditor::ListRowText(int row) const
{
    return row >= 0 && row < ListRowCount() ? rows_[row] : std::string();
}

std::vector<int> CDlgPlayListEditor::ListSelection() const
{
    std::vector<int> rows;
    for (const QModelIndex& index : list_->selectionModel()->selectedRows())
        rows.push_back(index.row());
    std::sort(rows.begin(), rows.end());
    return rows;
}

int CDlgPlayListEditor::ListCaret() const
{
    const QModelIndex current = list_->currentIndex();
    if (current.isValid()) return current.row();
    return rows_.empty() ? -1 : 0;
}

void CDlgPlayListEditor::SelectListRow(int row)
{
    ++busy_;
    list_->selectionModel()->clearSelection();
    if (row >= 0 && row < ListRowCount()) {
        const QModelIndex index = model_->index(row);
        list_->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
        list_->scrollTo(index);
    }
    --busy_;
}

void CDlgPlayListEditor::SetComboRows(const std::vector<std::string>& rows)
{
    ++busy_;
    comboRows_ = rows;
    combo_->clear();
    combo_->addItems(ToQStrings(rows));
    combo_->setCurrentIndex(-1);
    --busy_;
}

std::string CDlgPlayListEditor::ComboRowText(int row) const
{
    return row >= 0 && row < ComboRowCount() ? comboRows_[row] : std::string();
}

int CDlgPlayListEditor::ComboSelection() const { return combo_->currentIndex(); }

void CDlgPlayListEditor::SelectComboRow(int row)
{
    ++busy_;
    combo_->setCurrentIndex(row >= 0 && row < ComboRowCount() ? row : -1);
    --busy_;
}

SEditorFields CDlgPlayListEditor::ReadFields() const
{
    SEditorFields f;
    f.filename = FromQString(filename_->text());
    f.title = FromQString(title_->text());
    f.description = FromQString(desc_->text());
    f.time = FromQString(time_->text());
    return f;
}

void CDlgPlayListEditor::ShowFields(const SEditorFields& f)
{
    filename_->setText(ToQString(f.filename));
    title_->setText(ToQString(f.title));
    desc_->setText(ToQString(f.description));
    time_->setText(ToQString(f.time));
}

void CDlgPlayListEditor::SetStatusText(const std::string& text)
{
    status_->setText(ToQString(text));
}

void CDlgPlayListEditor::ShowView(int view)
{
    masterRadio_->setChecked(view == CDlgPlayListEditorCore::kMasterView);
    auditionRadio_->setChecked(view == CDlgPlayListEditorCore::kAuditionView);
}

void CDlgPlayListEditor::SetEnables(const SEditorEnables& e)
{
    Button("removeButton")->setEnabled(e.remove);
    Button("deleteButton")->setEnabled(e.deleteFile);
    for (const char* name : {"playButton", "saveFileButton", "auditionDeleteButton"})
        Button(name)->setEnabled(e.play);
    for (QWidget* w :
         std::initializer_list<QWidget*>{filename_, title_, desc_, time_, Button("renameButton")})
        w->setEnabled(e.fields);
    Button("scanButton")->setEnabled(e.scan);
    listLabel_->setText(ToQString(e.listLabel));
}

EEditorControl CDlgPlayListEditor::FocusedControl() const
{
    const QWidget* focus = focusWidget();
    if (focus == list_) return EEditorControl::List;
    if (focus == combo_) return EEditorControl::Combo;
    if (focus == title_) return EEditorControl::Title;
    if (focus == desc_) return EEditorControl::Description;
    if (focus == time_) return EEditorControl::Time;
    return focus != nullptr ? EEditorControl::Other : EEditorControl::None;
}

void CDlgPlayListEditor::FocusControl(EEditorControl control)
{
    QWidget* target = nullptr;
    switch (control) {
    case EEditorControl::List: target = list_; break;
    case EEditorControl::Combo: target = combo_; break;
    case EEditorControl::Title: target = title_; break;
    case EEditorControl::Description: target = desc_; break;
    case EEditorControl::Time: target = time_; break;
    default: break;
    }
    // The focus moves as part of the command: the field it leaves was just stored.
    ++busy_;
    if (target != nullptr) target->setFocus(Qt::OtherFocusReason);
    --busy_;
}
