// CWizardPage: a page's identity; the notifications do nothing unless a page overrides them.
#include "ui/wizard/CWizardPage.h"

CWizardPage::CWizardPage(int dialogId, const QString& caption, QWidget* parent)
    : QWidget(parent), dialogId_(dialogId), caption_(caption)
{
}
