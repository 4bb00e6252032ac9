// CEditorListView: the Playlist Editor's list of Master Playlist names, a QListView that
// takes the keyboard focus without making its first row current.
#pragma once

#include <QListView>

class CEditorListView final : public QListView {
    Q_OBJECT
public:
    explicit CEditorListView(QWidget* parent = nullptr);

protected:
    void focusInEvent(QFocusEvent* event) override;
};
