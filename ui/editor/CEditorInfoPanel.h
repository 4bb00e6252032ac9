// CEditorInfoPanel: the Playlist Editor's "File Information" box, the entry fields of the
// entry shown and the two radio buttons that say which view it comes from.
#pragma once

#include "app/IPlayListEditorView.h"
#include "ui/editor/CFileInfoFields.h"

#include <QGroupBox>

#include <memory>

class QRadioButton;

class CEditorInfoPanel final : public QGroupBox {
    Q_OBJECT
public:
    explicit CEditorInfoPanel(QWidget* parent = nullptr);
    ~CEditorInfoPanel() override;

    void ShowFields(const SEditorFields& fields);
    SEditorFields ReadFields() const;
    // 0 the Master Playlist, 1 the files to be auditioned.
    void ShowView(int view);

    CFileInfoFields& Fields() const { return *fields_; }
    QRadioButton* MasterRadio() const { return masterRadio_; }
    QRadioButton* AuditionRadio() const { return auditionRadio_; }

private:
    std::unique_ptr<CFileInfoFields> fields_;
    QRadioButton* masterRadio_;
    QRadioButton* auditionRadio_;
};
