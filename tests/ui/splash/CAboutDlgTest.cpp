// The About box: caption, the program line, the version line and OK.
#include "ui/main/CAboutDlg.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// The labels are looked up by object name and asserted before use, so a renamed widget fails the
// test instead of crashing it.
TEST(AboutDlgTest, ShowsNameVersionAndIcon)
{
    CAboutDlg about;
    about.show();
    EXPECT_EQ(about.windowTitle(), QStringLiteral("About Jinglor"));
    const QLabel* name = about.findChild<QLabel*>(QStringLiteral("nameLabel"));
    const QLabel* version = about.findChild<QLabel*>(QStringLiteral("versionLabel"));
    const QLabel* icon = about.findChild<QLabel*>(QStringLiteral("programIcon"));
    ASSERT_NE(name, nullptr);
    ASSERT_NE(version, nullptr);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(name->text(), QStringLiteral("Jinglor 98 (Jinglor for Windows)"));
    EXPECT_EQ(version->text(), QStringLiteral("Version 7.17, Build 071"));
    // The static text and the label are held to the same literal; a version change has to alter
    // both lines here.
    EXPECT_EQ(CAboutDlg::VersionLine(), QStringLiteral("Version 7.17, Build 071"));
    // A null pixmap would mean that the icon's image was not loaded.
    EXPECT_FALSE(icon->pixmap().isNull());
}

TEST(AboutDlgTest, OkClosesTheModalBox)
{
    CAboutDlg about;
    // Queued before exec(), which blocks: the zero timer fires once the box's own event loop runs.
    QTimer::singleShot(0, [&] {
        QPushButton* ok = about.findChild<QPushButton*>(QStringLiteral("okButton"));
        if (ok != nullptr) QTest::mouseClick(ok, Qt::LeftButton);
    });
    EXPECT_EQ(about.exec(), QDialog::Accepted);
    EXPECT_FALSE(about.isVisible());
}

TEST(AboutDlgTest, EnterPressesOk)
{
    CAboutDlg about;
    // The key goes to the box itself, not to the button, so this covers QDialog's default-button
    // handling.
    QTimer::singleShot(0, [&] { QTest::keyClick(&about, Qt::Key_Return); });
    EXPECT_EQ(about.exec(), QDialog::Accepted);
}

}  // namespace
