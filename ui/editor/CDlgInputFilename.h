// CDlgInputFilename: "Input Filename", a one-line prompt for a file name.
#pragma once

#include <QDialog>

#include <optional>
#include <string>

class QLineEdit;

class CDlgInputFilename final : public QDialog {
    Q_OBJECT
public:
    explicit CDlgInputFilename(const std::string& initial, QWidget* parent = nullptr);

    // The edited text (meaningful after OK).
    std::string Text() const;
    // Runs the prompt; the text on OK, nothing on Cancel.
    static std::optional<std::string> Ask(const std::string& initial, QWidget* parent);

private:
    QLineEdit* edit_;
};
