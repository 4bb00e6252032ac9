// The program's icons and splash picture, drawn from the SVG artwork in resources/.
#include "ui/common/Icons.h"

#include <QApplication>
#include <QGuiApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPixmapCache>
#include <QStyle>
#include <QStyleOption>
#include <QSvgRenderer>

#include <algorithm>
#include <array>
#include <iterator>
#include <memory>
#include <utility>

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

// The artwork drawn at each size a widget asks for, when it first asks: a 16 x 16 tree icon
// comes from the artwork at that size rather than scaled down from a larger one, and only
// the sizes in use are drawn (every size of every icon, drawn up front, was a tenth of a
// start-up's time before the first answer).
class CSvgIconEngine final : public QIconEngine {
public:
    explicit CSvgIconEngine(QString path) : path_(std::move(path)) {}

    QIconEngine* clone() const override { return new CSvgIconEngine(*this); }
    QString key() const override { return QStringLiteral("jinglor-svg"); }
    bool isNull() override { return !Renderer().isValid(); }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override
    {
        // The artwork is square.
        const int side = std::min(size.width(), size.height());
        return QSize(side, side);
    }
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        QList<QSize> sizes;
        for (int side : kSides) sizes.append(QSize(side, side));
        return sizes;
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return scaledPixmap(size, mode, state, 1.0);
    }
    // `size` is in device pixels already; QIcon gives the pixmap its ratio.
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                         qreal /*scale*/) override
    {
        const int side = actualSize(size, mode, state).width();
        if (side <= 0) return {};
        const QString cacheKey =
            QStringLiteral("jinglor-icon:%1:%2:%3").arg(path_).arg(side).arg(int(mode));
        QPixmap pixmap;
        if (QPixmapCache::find(cacheKey, &pixmap)) return pixmap;
        pixmap = QPixmap(side, side);
        pixmap.fill(Qt::transparent);
        if (Renderer().isValid()) {
            QPainter painter(&pixmap);
            painter.setRenderHint(QPainter::Antialiasing);
            Renderer().render(&painter, QRectF(0, 0, side, side));
        }
        if (mode != QIcon::Normal) {
            // Greyed or highlighted the way the style does it for any other icon.
            QStyleOption option;
            option.palette = QGuiApplication::palette();
            const QPixmap styled =
                QApplication::style()->generatedIconPixmap(mode, pixmap, &option);
            if (!styled.isNull()) pixmap = styled;
        }
        QPixmapCache::insert(cacheKey, pixmap);
        return pixmap;
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        const qreal scale = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        const QSize logical = actualSize(rect.size(), mode, state);
        const QPixmap pixmap = scaledPixmap(logical * scale, mode, state, scale);
        // Centred in the rectangle, at its logical size.
        QRect target(QPoint(), logical);
        target.moveCenter(rect.center());
        painter->drawPixmap(target, pixmap);
    }

private:
    static constexpr int kSides[] = {16, 20, 24, 32, 48, 64};

    QSvgRenderer& Renderer()
    {
        // Parsed on first use too, and shared by the engine's copies.
        if (!renderer_) renderer_ = std::make_shared<QSvgRenderer>(path_);
        return *renderer_;
    }

    QString path_;
    std::shared_ptr<QSvgRenderer> renderer_;
};

QIcon RenderIcon(const QString& path) { return QIcon(new CSvgIconEngine(path)); }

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
