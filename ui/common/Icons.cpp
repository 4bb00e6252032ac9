// The program's icons and splash picture, drawn from the SVG artwork in resources/.
#include "ui/common/Icons.h"

#include <QPainter>
#include <QSvgRenderer>

#include <array>
#include <iterator>

// The resources are compiled into a static library, whose registration object the linker
// drops unless something refers to it: this call does.
static void InitJinglorResources()
{
    static bool done = false;
    if (done) return;
    done = true;
    Q_INIT_RESOURCE(jinglor);
}

namespace {

struct SIconRole {
    EIcon icon;
    int resourceId;  // 0: none of the original program's numbers
    const char* file;
};

constexpr SIconRole kRoles[] = {
    {EIcon::Program, 128, "program.svg"},
    {EIcon::TreeNote, 206, "tree_note.svg"},
    {EIcon::TreeFolder, 205, "tree_folder.svg"},
    {EIcon::TreeFolderWarning, 211, "tree_folder_warning.svg"},
    {EIcon::TreeNoLength, 213, "tree_no_length.svg"},
    {EIcon::TreeMissing, 210, "tree_note_missing.svg"},
    {EIcon::TreeFolderDisabled, 218, "tree_folder_disabled.svg"},
    {EIcon::TreeNoteDisabled, 219, "tree_note_disabled.svg"},
    {EIcon::FolderOpen, 0, "folder_open.svg"},
    {EIcon::QueueBottom, 159, "queue_bottom.svg"},
    {EIcon::QueueDown, 160, "queue_down.svg"},
    {EIcon::QueueTop, 161, "queue_top.svg"},
    {EIcon::QueueUp, 162, "queue_up.svg"},
    {EIcon::Play, 163, "play.svg"},
    {EIcon::PlayQueued, 164, "play_queued.svg"},
    {EIcon::PlayNow, 165, "play_now.svg"},
    {EIcon::PlayRandom, 166, "play_random.svg"},
    {EIcon::Repeat, 167, "repeat.svg"},
    {EIcon::Stop, 168, "stop.svg"},
    {EIcon::StatePlayingBeat, 172, "state_playing1.svg"},
    {EIcon::StatePlaying, 173, "state_playing0.svg"},
    {EIcon::StatePlayingLoud, 174, "state_playing2.svg"},
    {EIcon::StateStandby, 175, "state_standby.svg"},
    {EIcon::StateInactive, 176, "state_inactive.svg"},
    {EIcon::CycleQueue, 221, "cycle_queue.svg"},
};
constexpr std::size_t kRoleCount = std::size(kRoles);

constexpr EIcon kTreeImages[kTreeImageCount] = {
    EIcon::TreeNote,    EIcon::TreeFolder,         EIcon::TreeFolderWarning, EIcon::TreeNoLength,
    EIcon::TreeMissing, EIcon::TreeFolderDisabled, EIcon::TreeNoteDisabled,
};

const SIconRole& RoleOf(EIcon icon)
{
    for (const SIconRole& role : kRoles) {
        if (role.icon == icon) return role;
    }
    return kRoles[0];
}

// Pixmaps rendered at the sizes widgets ask for, so a 16 x 16 tree icon is drawn from the
// artwork at that size rather than scaled down from a larger one.
QIcon RenderIcon(const QString& path)
{
    QSvgRenderer renderer(path);
    QIcon icon;
    if (!renderer.isValid()) return icon;
    for (int size : {16, 20, 24, 32, 48, 64}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter, QRectF(0, 0, size, size));
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

}  // namespace

QString GetIconPath(EIcon icon)
{
    return QStringLiteral(":/jinglor/icons/") + QLatin1String(RoleOf(icon).file);
}

QIcon GetIcon(EIcon icon)
{
    // Built once, on first use, after the application object exists.
    static const std::array<QIcon, kRoleCount> cache = [] {
        InitJinglorResources();
        std::array<QIcon, kRoleCount> icons;
        for (std::size_t i = 0; i < kRoleCount; ++i)
            icons[i] = RenderIcon(GetIconPath(kRoles[i].icon));
        return icons;
    }();
    for (std::size_t i = 0; i < kRoleCount; ++i) {
        if (kRoles[i].icon == icon) return cache[i];
    }
    return cache[0];
}

QIcon GetIconByResource(int resourceId)
{
    for (const SIconRole& role : kRoles) {
        if (role.resourceId != 0 && role.resourceId == resourceId) return GetIcon(role.icon);
    }
    return GetIcon(EIcon::Program);
}

QIcon GetTreeImageIcon(int image)
{
    if (image < 0 || image >= kTreeImageCount) image = 0;
    return GetIcon(kTreeImages[image]);
}

QPixmap GetSplashPixmap(QSize size)
{
    InitJinglorResources();
    if (size.isEmpty()) size = QSize(kSplashWidth, kSplashHeight);
    QPixmap pixmap(size);
    pixmap.fill(Qt::black);
    QSvgRenderer renderer(QStringLiteral(":/jinglor/splash.svg"));
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    return pixmap;
}
