// CDlgOptGeneral: the "General Options" page: splash, random play, the Queue, the delay
// between songs and the mIRC options.
#pragma once

#include "ui/options/COptionsPage.h"

class CDelayField;
class CPlaceholderField;
class QCheckBox;

class CDlgOptGeneral final : public COptionsPage {
public:
    static constexpr int kPageIndex = 1;

    CDlgOptGeneral(CJinglorSettings& settings, int& pageIndex, QWidget* parent);

    QString Caption() const override { return QStringLiteral("General Options"); }
    QString HelpTopic() const override { return QStringLiteral("options-general"); }
    void OnSetActive() override;
    void OnKillActive() override;

private:
    struct SBox {
        QCheckBox* box;
        int* setting;
    };
    void RefreshFields();

    SBox boxes_[7]{};
    QCheckBox* altRandom_;
    CDelayField* delay_;
    CPlaceholderField* window_;
    CPlaceholderField* channels_;
};
