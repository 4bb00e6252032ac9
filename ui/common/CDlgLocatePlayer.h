// CDlgLocatePlayer: the browse dialog of the player fields (see PlayerPrograms.h).
#pragma once

#include "ui/common/PlayerPrograms.h"

#include <QDialog>

class QListWidget;
class QPushButton;

class CDlgLocatePlayer final : public QDialog {
    Q_OBJECT
public:
    CDlgLocatePlayer(const QString& caption, const QList<SPlayerProgram>& programs,
                     const QString& current, QWidget* parent = nullptr);

    // After OK: the chosen program's path.
    const QString& Path() const { return path_; }
    QListWidget* List() const { return list_; }

    void accept() override;

private:
    void BrowseOther();

    QList<SPlayerProgram> programs_;
    QListWidget* list_;
    QPushButton* ok_;
    QString path_;
};
