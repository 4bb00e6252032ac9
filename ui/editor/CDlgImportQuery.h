// CDlgImportQuery: "Import Query", asked while importing information for a file that
// already has some: Yes, No (the default), All, None or Cancel.
#pragma once

#include "platform/IPrompter.h"

#include <QDialog>

#include <string>

class CDlgImportQuery final : public QDialog {
    Q_OBJECT
public:
    CDlgImportQuery(const std::string& filename, const std::string& have,
                    const std::string& newInfo, QWidget* parent = nullptr);

    // Cancel until one of the four answers was given.
    EImportAnswer Answer() const { return answer_; }

private:
    void Answered(EImportAnswer answer);

    EImportAnswer answer_ = EImportAnswer::Cancel;
};
