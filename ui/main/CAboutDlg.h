// CAboutDlg: the About box, with the program icon and the version line.
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

class CAboutDlg final : public QDialog {
    Q_OBJECT
public:
    explicit CAboutDlg(QWidget* parent = nullptr);

    // "Version 7.17, Build 071".
    static QString VersionLine();
    // Runs the About box modally.
    static void ShowAbout(QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLabel* version_;
    QPushButton* ok_;
};
