// CAutomation: the automation object on the session bus and its activation file.
#include "platform/qt/CAutomation.h"

#include <QDBusConnectionInterface>
#include <QDBusServiceWatcher>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace {

// The automation object itself: an empty interface, no methods, no properties.
class CJinglorDlgAutoProxy final : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "Jinglor.Application")

public:
    using QObject::QObject;
};

// Exec= lines are split like a shell command: quote the path so blanks and quotes in it
// stay part of it.
QByteArray QuoteForExec(const QString& path)
{
    QByteArray out = "\"";
    for (char c : path.toUtf8()) {
        if (c == '"' || c == '\\' || c == '$' || c == '`') out += '\\';
        out += c;
    }
    out += '"';
    return out;
}

}  // namespace

CAutomation::CAutomation(QDBusConnection bus, QString programPath, QString dataHome,
                         QObject* parent)
    : QObject(parent), bus_(std::move(bus)), programPath_(std::move(programPath)),
      dataHome_(std::move(dataHome))
{
}

CAutomation::~CAutomation()
{
    if (registered_) {
        for (auto it = objects_.cbegin(); it != objects_.cend(); ++it)
            bus_.unregisterObject(it.key());
        bus_.unregisterObject(kFactoryPath);
        bus_.unregisterService(kServiceName);
    }
    for (const SObject& o : std::as_const(objects_)) delete o.object;
}

bool CAutomation::Initialize()
{
    // Without a session bus the program simply has no automation object.
    return true;
}

void CAutomation::RegisterClassFactories() { Register(); }

void CAutomation::UpdateRegistry()
{
    if (!bus_.isConnected()) return;
    const QString path = ActivationFilePath();
    if (QDir().mkpath(QFileInfo(path).absolutePath())) {
        QSaveFile file(path);
        if (file.open(QIODevice::WriteOnly)) {
            file.write(ActivationFileText(programPath_));
            file.commit();
        }
    }
    // A running program owns the name too: an activation while it runs would start a second
    // program competing for the DDE service.
    Register();
}

QString CAutomation::ActivationFilePath() const
{
    return dataHome_ + "/dbus-1/services/" + kServiceName + ".service";
}

QByteArray CAutomation::ActivationFileText(const QString& programPath)
{
    return QByteArray("[D-BUS Service]\nName=") + kServiceName +
           "\nExec=" + QuoteForExec(programPath) + " " + kAutomationSwitch + "\n";
}

void CAutomation::Register()
{
    if (registered_ || !bus_.isConnected()) return;
    if (!bus_.registerObject(kFactoryPath, this, QDBusConnection::ExportAllSlots)) return;
    if (!bus_.registerService(kServiceName)) {
        // Another program holds the name: its factory serves the clients.
        bus_.unregisterObject(kFactoryPath);
        return;
    }
    registered_ = true;
    watcher_ = new QDBusServiceWatcher(this);
    watcher_->setConnection(bus_);
    watcher_->setWatchMode(QDBusServiceWatcher::WatchForUnregistration);
    connect(watcher_, &QDBusServiceWatcher::serviceUnregistered, this, &CAutomation::OnClientGone);
}

QDBusObjectPath CAutomation::CreateInstance()
{
    const QString path = QString("%1/Object%2").arg(kFactoryPath).arg(next_++);
    auto* object = new CJinglorDlgAutoProxy(this);
    if (!bus_.registerObject(path, object, QDBusConnection::ExportAllContents)) {
        delete object;
        if (calledFromDBus()) sendErrorReply(QDBusError::Failed, "cannot create the object");
        return QDBusObjectPath("/");
    }
    const QString client = calledFromDBus() ? message().service() : QString();
    const bool first = objects_.isEmpty();
    objects_.insert(path, SObject{object, client});
    if (!client.isEmpty() && watcher_) watcher_->addWatchedService(client);
    if (first) Q_EMIT ClientsChanged(true);
    return QDBusObjectPath(path);
}

void CAutomation::Release(const QDBusObjectPath& object)
{
    const auto it = objects_.constFind(object.path());
    // Only the client that holds an object may release it.
    if (it == objects_.cend() || (calledFromDBus() && it->client != message().service())) {
        if (calledFromDBus()) sendErrorReply(QDBusError::InvalidArgs, "no such object");
        return;
    }
    ReleaseObject(object.path());
}

void CAutomation::ReleaseObject(const QString& path)
{
    const auto it = objects_.find(path);
    if (it == objects_.end()) return;
    bus_.unregisterObject(path);
    delete it->object;
    objects_.erase(it);
    if (objects_.isEmpty()) Q_EMIT ClientsChanged(false);
}

void CAutomation::OnClientGone(const QString& client)
{
    QStringList paths;
    for (auto it = objects_.cbegin(); it != objects_.cend(); ++it)
        if (it->client == client) paths << it.key();
    for (const QString& path : std::as_const(paths)) ReleaseObject(path);
    if (watcher_) watcher_->removeWatchedService(client);
}

#include "CAutomation.moc"
