// CAutomation: the automation object "Jinglor.Application" on the session bus.
//
// The bus name is the class factory: a client calls CreateInstance on /Jinglor/Application
// (interface Jinglor.ClassFactory) and gets the path of a new object with the empty interface
// Jinglor.Application. Each object keeps the program alive until the client releases it or
// leaves the bus. The "registry entries" are a D-Bus activation file in the user's data
// folder, so a client can start the program with the automation switch. Without a session
// bus nothing is registered and nothing is written.
#pragma once

#include "platform/IAutomationLayer.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusObjectPath>
#include <QMap>
#include <QObject>
#include <QString>

class QDBusServiceWatcher;

class CAutomation final : public QObject, protected QDBusContext, public IAutomationLayer {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "Jinglor.ClassFactory")

public:
    static constexpr const char* kServiceName = "Jinglor.Application";
    static constexpr const char* kFactoryPath = "/Jinglor/Application";
    // The switch the activation file starts the program with.
    static constexpr const char* kAutomationSwitch = "-Embedding";

    // `programPath`: the program as it was started, for the activation file; `dataHome`: the
    // user's data folder (XDG data home).
    CAutomation(QDBusConnection bus, QString programPath, QString dataHome,
                QObject* parent = nullptr);
    ~CAutomation() override;

    bool Initialize() override;
    void RegisterClassFactories() override;
    void UpdateRegistry() override;
    bool HasClients() const override { return !objects_.isEmpty(); }

    bool IsRegistered() const { return registered_; }
    QString ActivationFilePath() const;
    // The text of the activation file for a program at `programPath`.
    static QByteArray ActivationFileText(const QString& programPath);

public Q_SLOTS:
    // D-Bus methods of the class factory.
    QDBusObjectPath CreateInstance();
    void Release(const QDBusObjectPath& object);

Q_SIGNALS:
    void ClientsChanged(bool hasClients);

private:
    void Register();
    void ReleaseObject(const QString& path);
    void OnClientGone(const QString& client);

    QDBusConnection bus_;
    QString programPath_;
    QString dataHome_;
    bool registered_ = false;
    QDBusServiceWatcher* watcher_ = nullptr;
    unsigned next_ = 1;
    // Object path -> (the object, the unique bus name of the client that holds it).
    struct SObject {
        QObject* object;
        QString client;
    };
    QMap<QString, SObject> objects_;
};
