// CFileInfoFields: the entry fields of one playlist entry, as the Playlist Editor and Edit
// Information both show them: the file name (read only) with its Rename button, the title,
// the description and the time, added as rows of the caller's form.
#pragma once

#include <QString>

#include <string>

class QFormLayout;
class QLineEdit;
class QPushButton;
class QWidget;

class CFileInfoFields {
public:
    // The row labels, which differ between the two windows.
    struct SLabels {
        QString description;
        QString time;
    };

    CFileInfoFields(QWidget* parent, QFormLayout& form, const SLabels& labels);

    void Show(const std::string& filename, const std::string& title, const std::string& description,
              const std::string& time);
    std::string Title() const;
    std::string Description() const;
    std::string Time() const;
    // The four fields and Rename together.
    void SetEnabled(bool enabled);

    QLineEdit* Filename() const { return filename_; }
    QLineEdit* TitleEdit() const { return title_; }
    QLineEdit* DescEdit() const { return desc_; }
    QLineEdit* TimeEdit() const { return time_; }
    QPushButton* RenameButton() const { return rename_; }

private:
    QLineEdit* filename_;
    QPushButton* rename_;
    QLineEdit* title_;
    QLineEdit* desc_;
    QLineEdit* time_;
};
