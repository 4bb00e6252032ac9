// CTreePanel: the Master Playlist group: title field, tree, view choices, filter controls and
// the buttons that act on the tree's selection.
#include "ui/main/CTreePanel.h"

#include "ui/common/MakeButton.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeView>
#include <QVBoxLayout>

#include <iterator>

CTreePanel::CTreePanel(QWidget* parent) : QGroupBox(QStringLiteral("Master Playlist"), parent)
{
    setObjectName(QStringLiteral("masterPlaylistGroup"));

    title_ = new QLineEdit(this);
    title_->setObjectName(QStringLiteral("playlistTitleEdit"));
    tree_ = new QTreeView(this);
    tree_->setObjectName(QStringLiteral("playlistTree"));
    tree_->setHeaderHidden(true);
    tree_->setRootIsDecorated(true);
    tree_->setSortingEnabled(false);
    tree_->setSelectionMode(QAbstractItemView::SingleSelection);
    tree_->setUniformRowHeights(true);
    tree_->setMinimumSize(260, 240);

    view_ = new QComboBox(this);
    view_->setObjectName(QStringLiteral("viewTypeCombo"));
    view_->addItems({QStringLiteral("by File Type"), QStringLiteral("by File Type & Letter"),
                     QStringLiteral("by Directory"), QStringLiteral("by Directory & Letter")});
    filenames_ = new QRadioButton(QStringLiteral("Show Filenames"), this);
    filenames_->setObjectName(QStringLiteral("showFilenamesRadio"));
    titles_ = new QRadioButton(QStringLiteral("Show Titles and Info"), this);
    titles_->setObjectName(QStringLiteral("showTitlesRadio"));
    showFiltered_ = new QCheckBox(QStringLiteral("Show filtered files only -->"), this);
    showFiltered_->setObjectName(QStringLiteral("showFilteredCheck"));
    // Alt+F is the File menu's: two owners of one mnemonic make Qt run neither, so the
    // button takes the next letter of its caption.
    modifyFilter_ = MakeButton(QStringLiteral("Modify F&ilter..."), "modifyFilterButton", this);
    cue_ = MakeButton(QStringLiteral("&Cue ->"), "cueButton", this);
    rem_ = MakeButton(QStringLiteral("<- &Rem"), "remButton", this);
    playNow_ = MakeButton(QStringLiteral("Play Now"), "treePlayNowButton", this);
    edit_ = MakeButton(QStringLiteral("Edit"), "treeEditButton", this);
    editor_ = MakeButton(QStringLiteral("Playlist &Editor"), "playlistEditorButton", this);

    auto* viewRow = new QHBoxLayout;
    viewRow->addWidget(new QLabel(QStringLiteral("View: "), this));
    viewRow->addWidget(view_, 1);
    auto* radios = new QHBoxLayout;
    radios->addWidget(filenames_);
    radios->addWidget(titles_);
    auto* filterRow = new QHBoxLayout;
    filterRow->addWidget(showFiltered_);
    filterRow->addWidget(modifyFilter_);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(playNow_);
    buttons->addWidget(edit_);
    buttons->addWidget(editor_);
    buttons->addStretch(1);
    buttons->addWidget(rem_);
    buttons->addWidget(cue_);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(title_);
    layout->addWidget(tree_, 1);
    layout->addLayout(viewRow);
    layout->addLayout(radios);
    layout->addLayout(filterRow);
    layout->addLayout(buttons);

    // Tab goes through the panel as it reads, top to bottom and left to right; the buttons
    // were made in another order than the one they stand in.
    QWidget* order[] = {title_,        tree_,    view_, filenames_, titles_, showFiltered_,
                        modifyFilter_, playNow_, edit_, editor_,    rem_,    cue_};
    for (std::size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);
}
