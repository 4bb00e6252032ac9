// The artwork: every role and resource number has a picture that draws at 16 x 16, the
// tree images are told apart, and the splash picture is there.
#include "ui/common/Icons.h"

#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

#include <set>

namespace {

// Share of pixels that are not transparent: a drawn icon covers a fair part of its square.
double Coverage(const QImage& image)
{
    int opaque = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) opaque += qAlpha(image.pixel(x, y)) > 128 ? 1 : 0;
    }
    return double(opaque) / (image.width() * image.height());
}

QImage Small(const QIcon& icon)
{
    return icon.pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
}

TEST(IconsTest, EveryRoleDrawsAt16Pixels)
{
    for (int role = int(EIcon::Program); role <= int(EIcon::CycleQueue); ++role) {
        const EIcon icon = EIcon(role);
        EXPECT_TRUE(QFile::exists(GetIconPath(icon))) << GetIconPath(icon).toStdString();
        const QImage image = Small(GetIcon(icon));
        ASSERT_EQ(image.size(), QSize(16, 16)) << role;
        EXPECT_GT(Coverage(image), 0.15) << GetIconPath(icon).toStdString();
    }
}

// Drawn from the artwork at whatever size is asked for, sharp on a high-density screen, and
// greyed by the style when disabled.
TEST(IconsTest, DrawsAtTheSizeAskedForAndGreysWhenDisabled)
{
    const QIcon icon = GetIcon(EIcon::Play);
    for (int side : {16, 18, 40, 64, 100}) {
        const QPixmap pixmap = icon.pixmap(QSize(side, side));
        ASSERT_EQ(pixmap.size(), QSize(side, side)) << side;
        EXPECT_GT(Coverage(pixmap.toImage()), 0.15) << side;
    }
    EXPECT_EQ(icon.actualSize(QSize(40, 24)), QSize(24, 24));
    const QPixmap dense = icon.pixmap(QSize(16, 16), 2.0);
    EXPECT_EQ(dense.size(), QSize(32, 32));
    EXPECT_EQ(dense.devicePixelRatio(), 2.0);
    const QImage disabled = icon.pixmap(QSize(16, 16), QIcon::Disabled)
                                .toImage()
                                .convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(disabled.size(), QSize(16, 16));
    EXPECT_NE(disabled, Small(icon));
    // The second look is the same picture.
    EXPECT_EQ(Small(icon), Small(GetIcon(EIcon::Play)));
}

TEST(IconsTest, ResourceNumbersMapToTheirRoles)
{
    struct SCase {
        int resource;
        EIcon icon;
    };
    const SCase cases[] = {
        {128, EIcon::Program},
        {159, EIcon::QueueBottom},
        {160, EIcon::QueueDown},
        {161, EIcon::QueueTop},
        {162, EIcon::QueueUp},
        {163, EIcon::Play},
        {164, EIcon::PlayQueued},
        {165, EIcon::PlayNow},
        {166, EIcon::PlayRandom},
        {167, EIcon::Repeat},
        {168, EIcon::Stop},
        {172, EIcon::StatePlayingBeat},
        {173, EIcon::StatePlaying},
        {174, EIcon::StatePlayingLoud},
        {175, EIcon::StateStandby},
        {176, EIcon::StateInactive},
        {205, EIcon::TreeFolder},
        {206, EIcon::TreeNote},
        {210, EIcon::TreeMissing},
        {211, EIcon::TreeFolderWarning},
        {213, EIcon::TreeNoLength},
        {218, EIcon::TreeFolderDisabled},
        {219, EIcon::TreeNoteDisabled},
        {221, EIcon::CycleQueue},
        {999, EIcon::Program},
        {0, EIcon::Program},
    };
    for (const SCase& c : cases) {
        EXPECT_EQ(Small(GetIconByResource(c.resource)), Small(GetIcon(c.icon))) << c.resource;
    }
}

TEST(IconsTest, TreeImagesAreAllDifferentAndInImageListOrder)
{
    const EIcon order[kTreeImageCount] = {EIcon::TreeNote,          EIcon::TreeFolder,
                                          EIcon::TreeFolderWarning, EIcon::TreeNoLength,
                                          EIcon::TreeMissing,       EIcon::TreeFolderDisabled,
                                          EIcon::TreeNoteDisabled};
    std::set<QByteArray> seen;
    for (int i = 0; i < kTreeImageCount; ++i) {
        const QImage image = Small(GetTreeImageIcon(i));
        EXPECT_EQ(image, Small(GetIcon(order[i]))) << i;
        seen.insert(
            QByteArray(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes()));
    }
    EXPECT_EQ(seen.size(), std::size_t(kTreeImageCount));
    EXPECT_EQ(Small(GetTreeImageIcon(99)), Small(GetTreeImageIcon(0)));
}

TEST(IconsTest, SplashPictureIsDrawn)
{
    const QImage splash = GetSplashPixmap().toImage();
    ASSERT_EQ(splash.size(), QSize(kSplashWidth, kSplashHeight));
    // The gold of the letters and the frame appears somewhere in the middle band.
    int gold = 0;
    for (int y = 80; y < 160; ++y) {
        for (int x = 0; x < kSplashWidth; ++x) {
            const QRgb p = splash.pixel(x, y);
            gold += qRed(p) > 200 && qGreen(p) > 160 && qBlue(p) < 120 ? 1 : 0;
        }
    }
    EXPECT_GT(gold, 2000);
    EXPECT_EQ(GetSplashPixmap(QSize(200, 125)).size(), QSize(200, 125));
}

}  // namespace
