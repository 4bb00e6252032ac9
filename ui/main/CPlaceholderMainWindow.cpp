// CPlaceholderMainWindow: the stand-in main window.
#include "ui/main/CPlaceholderMainWindow.h"

#include "mirc/CMircChannel.h"
#include "mirc/OptionSync.h"
#include "platform/qt/CAutomation.h"

#include <QEventLoop>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

namespace {
constexpr int kTickMs = 200;  // the scheduler's tick, which refreshes the status line
}

CPlaceholderMainWindow::CPlaceholderMainWindow(CMircChannel& channel, CAutomation* automation,
                                               QWidget* parent)
    : QDialog(parent), channel_(channel), automation_(automation),
      settings_(channel.GetPlatform()), handler_(channel_, settings_)
{
    setWindowTitle("Jinglor 98");
    setObjectName("placeholderMainWindow");
    auto* layout = new QVBoxLayout(this);
    auto* note = new QLabel("Jinglor 98 is running. The main window is coming.", this);
    note->setObjectName("comingNote");
    layout->addWidget(note);
    status_ = new QLabel(this);
    status_->setObjectName("ddeStatus");
    layout->addWidget(status_);

    tick_ = new QTimer(this);
    tick_->setInterval(kTickMs);
    connect(tick_, &QTimer::timeout, this, &CPlaceholderMainWindow::RefreshDdeStatus);
}

CPlaceholderMainWindow::~CPlaceholderMainWindow() = default;

void CPlaceholderMainWindow::RefreshDdeStatus()
{
    if (const std::optional<std::string> text = channel_.RefreshStatusText())
        status_->setText(QString::fromStdString(*text));
}

int CPlaceholderMainWindow::RunModal()
{
    // The start-up lines go out once the window's loop runs, so a poke that arrives in
    // answer is served at once.
    QTimer::singleShot(0, this, [this] {
        SendStartupHandshake(channel_, settings_);
        RefreshDdeStatus();
        tick_->start();
    });
    const int result = exec();
    tick_->stop();

    // While an automation client holds an object, Exit has only hidden the window: the
    // program lives on until the last object is released.
    if (automation_ && automation_->HasClients()) {
        QEventLoop wait;
        connect(automation_, &CAutomation::ClientsChanged, &wait, [&wait](bool hasClients) {
            if (!hasClients) wait.quit();
        });
        wait.exec();
    }
    return result;
}
