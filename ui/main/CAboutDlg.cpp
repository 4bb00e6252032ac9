// CAboutDlg: the About box, with the program icon and the version line.
#include "ui/main/CAboutDlg.h"

#include "app/Version.h"
#include "ui/common/Icons.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include <cstdlib>

// Builds a small modal box with the program icon, a name line, a version line and an OK button
// that accepts the dialog. The constructor leaves the version label empty; showEvent() fills it
// from VersionLine() before the base class handles the showing. ShowAbout() wraps construction and
// exec() for callers that need no result.
CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("aboutDialog"));
    setWindowTitle(QStringLiteral("About Jinglor"));
    setWindowIcon(GetIcon(EIcon::Program));

    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("programIcon"));
    icon->setPixmap(GetIcon(EIcon::Program).pixmap(32, 32));
    auto* name = new QLabel(QStringLiteral("Jinglor 98 (Jinglor for Windows)"), this);
    name->setObjectName(QStringLiteral("nameLabel"));
    version_ = new QLabel(this);
    version_->setObjectName(QStringLiteral("versionLabel"));
    ok_ = new QPushButton(QStringLiteral("OK"), this);
    ok_->setObjectName(QStringLiteral("okButton"));
    ok_->setDefault(true);
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);

    auto* layout = new QGridLayout(this);
    layout->addWidget(icon, 0, 0, 2, 1, Qt::AlignTop | Qt::AlignLeft);
    layout->addWidget(name, 0, 1);
    layout->addWidget(version_, 1, 1, Qt::AlignTop);
    layout->addWidget(ok_, 0, 2, Qt::AlignTop | Qt::AlignRight);
    layout->setColumnStretch(1, 1);
    layout->setRowStretch(1, 1);
    layout->setHorizontalSpacing(14);
    setMinimumSize(340, 150);
}

QString CAboutDlg::VersionLine()
{
    // atoi() reads the build string as decimal, leading zeros included, and %03d pads it to three
    // digits: "071" becomes 71 and prints as 071, while 1234 would print in full.
    return QString::asprintf("Version %s, Build %03d", kJinglorVersion, std::atoi(kJinglorBuild));
}

void CAboutDlg::ShowAbout(QWidget* parent)
{
    CAboutDlg dialog(parent);
    dialog.exec();
}

void CAboutDlg::showEvent(QShowEvent* event)
{
    version_->setText(VersionLine());
    QDialog::showEvent(event);
}
