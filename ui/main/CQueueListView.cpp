// CQueueListView: the Queue list box's painting, scrolling, mouse and keys.
#include "ui/main/CQueueListView.h"

#include "library/CQueueListSelection.h"
#include "ui/main/CQueueListModel.h"
#include "ui/main/CQueueListViewAccessible.h"

#include <QAccessible>
#include <QApplication>
#include <QFocusEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QStyledItemDelegate>
#include <QToolTip>

#include <algorithm>

namespace {

using EClick = CQueueListSelection::EClick;

// How long a held drag outside the list waits between lines as it scrolls.
constexpr int kAutoScrollMs = 50;

}  // namespace

// Draws equal-height lines straight from the model and turns mouse and key events into changes of
// the model's selection. The vertical scroll bar counts lines, not pixels, so its value is the
// first shown line, and painting, hit tests and repaints work from that value and lineHeight_.
// Input goes through ChangeSelection; the model signals back, and the handlers connected in
// SetModel repaint and tell assistive technology. When the number of lines, their height or the
// viewport's height changes, UpdateGeometry must run before the first shown line is used again. A
// press leaves pressedLine_, selectOnRelease_ and dragging_ for the move, timer and release
// handlers.
CQueueListView::CQueueListView(QWidget* parent)
    : QAbstractScrollArea(parent), delegate_(new QStyledItemDelegate(this))
{
    // Before anything that tells assistive technology of this view, which would make and
    // keep Qt's blank interface for it.
    CQueueListViewAccessible::Install();
    setFocusPolicy(Qt::StrongFocus);
    // Names too long for the width are elided, so there is nothing to scroll to sideways.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setBackgroundRole(QPalette::Base);
    // paintEvent draws lines only; this fill erases what was there before and blanks the space
    // below the last line.
    viewport()->setAutoFillBackground(true);
    setAccessibleName(QStringLiteral("Queue"));
    autoScroll_.setInterval(kAutoScrollMs);
    connect(&autoScroll_, &QTimer::timeout, this, &CQueueListView::AutoScroll);
    UpdateLineHeight();
}

// The view does not own the model. Null is allowed and leaves an empty list, which is why the
// handlers test model_ before using it.
void CQueueListView::SetModel(CQueueListModel* model)
{
    // The lambdas below are connected with this view as context, so this one call cuts them too;
    // otherwise the old model would go on moving and repainting lines here.
    if (model_ != nullptr) disconnect(model_, nullptr, this, nullptr);
    model_ = model;
    if (model_ != nullptr) {
        const auto relayout = [this] {
            // The range comes first, as it may move the first shown line that the repaint and
            // assistive technology then read.
            UpdateGeometry();
            viewport()->update();
            TellAssistiveTechnology(true);
        };
        connect(model_, &QAbstractItemModel::rowsInserted, this,
                [this](const QModelIndex&, int first, int last) { LinesMoved(first, last, +1); });
        connect(model_, &QAbstractItemModel::rowsRemoved, this,
                [this](const QModelIndex&, int first, int last) { LinesMoved(first, last, -1); });
        connect(model_, &QAbstractItemModel::modelReset, this, relayout);
        connect(model_, &QAbstractItemModel::layoutChanged, this, relayout);
        connect(model_, &QAbstractItemModel::dataChanged, this,
                [this](const QModelIndex& from, const QModelIndex& to) {
                    RepaintLines(from.row(), to.row());
                    TellAssistiveTechnology(false);
                });
        const auto selection = [this] {
            // The Queue moved the selection with its lines, and the lines' pixels moved with
            // them; only a caret that left a removed line lands on another one.
            if (model_->IsFollowingQueue()) {
                const int caret = model_->Selection().GetCaret();
                // With no caret the line is -1, which RepaintLines clips away to nothing.
                RepaintLines(caret, caret);
            } else {
                // A change by the user can touch lines anywhere, and the signal does not say
                // which, so everything in sight is repainted.
                viewport()->update();
            }
            TellAssistiveTechnology(false);
        };
        connect(model_, &CQueueListModel::SelectionChanged, this, selection);
        connect(model_, &CQueueListModel::CaretMoved, this, selection);
    }
    UpdateGeometry();
    viewport()->update();
}

void CQueueListView::RepaintLines(int first, int last)
{
    const int top = FirstShownLine();
    first = std::max(first, top);
    // One line more than a page, because the last one may be partly in sight: a viewport 110 high
    // with lines of 20 has a page of 5 but shows 6 lines.
    last = std::min(last, top + PageLines());
    if (first > last) return;
    viewport()->update(QRect(0, (first - top) * lineHeight_, viewport()->width(),
                             (last - first + 1) * lineHeight_));
}

void CQueueListView::LinesMoved(int first, int last, int direction)
{
    // A song start takes the head and Cycle Queue adds it at the end: the lines in sight
    // move up by one, so their pixels move and only the line that comes into sight is
    // painted, rather than every line in sight.
    const int scrolled = FirstShownLine();
    UpdateGeometry();
    TellAssistiveTechnology(true);
    const int top = FirstShownLine();
    if (top != scrolled || first < top) {
        // The scroll bar moved, or other lines now stand at the top: everything in sight.
        viewport()->update();
        return;
    }
    const int y = (first - top) * lineHeight_;
    const int height = viewport()->height();
    if (y >= height) return;  // out of sight
    const int shift = (last - first + 1) * lineHeight_;
    const QRect below(0, y, viewport()->width(), height - y);
    if (direction > 0 || shift >= below.height()) {
        // Inserted lines: from them down everything is new.
        viewport()->update(below);
        return;
    }
    // Qt repaints the strip this uncovers at the bottom, so no update call is needed for it.
    viewport()->scroll(0, -shift, below);
}

void CQueueListView::TellAssistiveTechnology(bool linesChanged)
{
    // Asking for the interface would create it, so this test keeps the cost away while nothing
    // listens.
    if (!QAccessible::isActive()) return;
    auto* list =
        dynamic_cast<CQueueListViewAccessible*>(QAccessible::queryAccessibleInterface(this));
    if (list == nullptr) return;
    if (linesChanged) {
        // Before the event, as a listener may ask for lines while handling it and must not get
        // interfaces made for the old ones.
        list->ForgetLines();
        QAccessibleEvent reorder(this, QAccessible::ObjectReorder);
        QAccessible::updateAccessibility(&reorder);
    }
    const int caret = model_ != nullptr ? model_->Selection().GetCaret() : -1;
    if (hasFocus() && caret >= 0) {
        QAccessibleEvent focus(this, QAccessible::Focus);
        // The child number is the line number, as CQueueListViewAccessible::child takes it.
        focus.setChild(caret);
        QAccessible::updateAccessibility(&focus);
    }
}

// ---- geometry -------------------------------------------------------------------------

QStyleOptionViewItem CQueueListView::LineOption() const
{
    // As Qt's item views set up the option for their delegate.
    QStyleOptionViewItem option;
    option.initFrom(this);
    // These states describe the whole widget. Left in, every line would look hovered or focused;
    // paintEvent gives the focus state back to the caret's line alone.
    option.state &= ~QStyle::State_MouseOver;
    option.state &= ~QStyle::State_HasFocus;
    // Lets the style draw selected lines in its inactive colours while the keys go elsewhere.
    if (!hasFocus()) option.state &= ~QStyle::State_Active;
    option.font = font();
    const int icon = style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, this);
    option.decorationSize = QSize(icon, icon);
    option.decorationPosition = QStyleOptionViewItem::Left;
    option.decorationAlignment = Qt::AlignCenter;
    option.displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    option.textElideMode = Qt::ElideRight;
    option.showDecorationSelected =
        style()->styleHint(QStyle::SH_ItemView_ShowDecorationSelected, nullptr, this) != 0;
    option.widget = this;
    return option;
}

// Measures one sample line with the current font and style and uses its height for every line. It
// must run again when either changes, as changeEvent does.
void CQueueListView::UpdateLineHeight()
{
    QStyleOptionViewItem option = LineOption();
    option.features |= QStyleOptionViewItem::HasDisplay;
    option.text = QStringLiteral("Xg");
    // At least 1, because the height is a divisor in PageLines, LineAt, DragToY and paintEvent.
    lineHeight_ = std::max(
        1, style()->sizeFromContents(QStyle::CT_ItemViewItem, &option, QSize(), this).height());
}

int CQueueListView::PageLines() const { return std::max(1, viewport()->height() / lineHeight_); }

int CQueueListView::FirstShownLine() const { return verticalScrollBar()->value(); }

void CQueueListView::UpdateGeometry()
{
    const int lines = model_ != nullptr ? model_->rowCount() : 0;
    const int page = PageLines();
    QScrollBar* bar = verticalScrollBar();
    // The highest value puts the last line at the bottom of the page: 100 lines with a page of 8
    // give 0 to 92. When all lines fit, the range is 0 to 0.
    bar->setRange(0, std::max(0, lines - page));
    bar->setPageStep(page);
    bar->setSingleStep(1);
}

int CQueueListView::LineAt(const QPoint& pos) const
{
    // A negative y has to be refused here: division rounds toward zero, so -5 / 20 would give 0
    // and hit the first shown line.
    if (model_ == nullptr || pos.y() < 0) return -1;
    const int line = FirstShownLine() + pos.y() / lineHeight_;
    return line < model_->rowCount() ? line : -1;
}

QRect CQueueListView::LineRect(int line) const
{
    if (model_ == nullptr || line < 0 || line >= model_->rowCount()) return {};
    const int row = line - FirstShownLine();
    // The row equal to PageLines() is let through because it can be the partly shown line at the
    // bottom.
    if (row < 0 || row > PageLines()) return {};
    return QRect(0, row * lineHeight_, viewport()->width(), lineHeight_);
}

void CQueueListView::ScrollToLine(int line)
{
    if (model_ == nullptr || line < 0 || line >= model_->rowCount()) return;
    QScrollBar* bar = verticalScrollBar();
    if (line < bar->value()) bar->setValue(line);
    else if (line >= bar->value() + PageLines()) bar->setValue(line - PageLines() + 1);
}

void CQueueListView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    // The page depends on the viewport's height, so a taller view may also pull the first shown
    // line back.
    UpdateGeometry();
    viewport()->update();
}

void CQueueListView::changeEvent(QEvent* event)
{
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        // Before UpdateGeometry, which divides by the new height to get the page.
        UpdateLineHeight();
        UpdateGeometry();
        viewport()->update();
    }
}

// QAbstractScrollArea calls this when a scroll bar moves. The distances are in lines, not pixels,
// and are not used: everything in sight is painted again.
void CQueueListView::scrollContentsBy(int, int) { viewport()->update(); }

// ---- painting -------------------------------------------------------------------------

void CQueueListView::paintEvent(QPaintEvent* event)
{
    if (model_ == nullptr) return;
    QPainter painter(viewport());
    const CQueueListSelection& selection = model_->Selection();
    const QStyleOptionViewItem common = LineOption();
    const bool focus = hasFocus();
    const QRect area = event->rect();
    const int first = FirstShownLine() + std::max(area.top(), 0) / lineHeight_;
    const int last =
        std::min(model_->rowCount() - 1, FirstShownLine() + area.bottom() / lineHeight_);
    for (int line = first; line <= last; ++line) {
        // A fresh copy for each line, so the selected and focus states of one do not carry over to
        // the next.
        QStyleOptionViewItem option = common;
        option.rect = LineRect(line);
        if (selection.IsSelected(line)) option.state |= QStyle::State_Selected;
        if (focus && selection.GetCaret() == line) option.state |= QStyle::State_HasFocus;
        delegate_->paint(&painter, option, model_->index(line, 0));
    }
}

bool CQueueListView::viewportEvent(QEvent* event)
{
    if (event->type() != QEvent::ToolTip || model_ == nullptr)
        return QAbstractScrollArea::viewportEvent(event);
    // Only a name cut short by its line has a tooltip: the whole name.
    const auto* help = static_cast<QHelpEvent*>(event);
    const int line = LineAt(help->pos());
    if (line >= 0) {
        QStyleOptionViewItem option = LineOption();
        option.rect = LineRect(line);
        option.features |= QStyleOptionViewItem::HasDisplay;
        option.text = model_->index(line, 0).data().toString();
        // The width the whole name would take, measured by the style with the same option setup as
        // painting.
        const int needed =
            style()->sizeFromContents(QStyle::CT_ItemViewItem, &option, QSize(), this).width();
        if (needed > option.rect.width()) {
            QToolTip::showText(help->globalPos(), option.text, viewport(), option.rect);
            return true;
        }
    }
    // The pointer may have come from a cut name to one that fits or to the empty space, where the
    // old tooltip must not stay.
    QToolTip::hideText();
    event->ignore();
    return true;
}

// ---- mouse ----------------------------------------------------------------------------

void CQueueListView::mousePressEvent(QMouseEvent* event)
{
    if (model_ == nullptr) return;
    const int line = LineAt(event->position().toPoint());
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    const bool right = event->button() == Qt::RightButton;
    // The state of the last gesture is replaced before any return, so a press below the lines
    // cannot leave an old drag or a pending release behind.
    pressedLine_ = line;
    selectOnRelease_ = false;
    dragging_ = false;
    if (line < 0) {
        // Below the last line: a plain left click selects nothing.
        if (!shift && !ctrl && !right)
            model_->ChangeSelection([](CQueueListSelection& s) { s.ClearSelection(); });
        return;
    }
    model_->ChangeSelection([&](CQueueListSelection& s) {
        if (right) {
            // A right click keeps a selection it falls in, as for a menu on it.
            s.Click(line, !shift && !ctrl && !s.IsSelected(line) ? EClick::Only : EClick::Caret);
        } else if (shift) {
            s.Click(line, EClick::Extend);
        } else if (ctrl) {
            s.Click(line, EClick::Toggle);
        } else if (s.IsSelected(line)) {
            // Only the caret moves for now; DragToY or mouseReleaseEvent decides what becomes of
            // the selection.
            s.Click(line, EClick::Caret);
            selectOnRelease_ = true;
        } else {
            s.Click(line, EClick::Only);
        }
    });
    // Set only after a left press on a line, so a drag that begins below the last line selects
    // nothing.
    dragging_ = event->button() == Qt::LeftButton;
}

void CQueueListView::DragToY(int y)
{
    const int lines = model_ != nullptr ? model_->rowCount() : 0;
    if (lines == 0) return;
    const int inside = std::clamp(y, 0, viewport()->height() - 1);
    // Limited to the last line, as the pointer may be in the empty space below a short list.
    const int line = std::min(lines - 1, FirstShownLine() + inside / lineHeight_);
    if (selectOnRelease_) {
        // Small movements within the pressed line are not yet a drag and leave the selection
        // whole.
        if (line == pressedLine_) return;
        // A drag from a selected line starts a selection of its own there.
        selectOnRelease_ = false;
        const int from = pressedLine_;
        model_->ChangeSelection([from](CQueueListSelection& s) { s.Click(from, EClick::Only); });
    }
    model_->ChangeSelection([line](CQueueListSelection& s) { s.DragTo(line); });
}

void CQueueListView::mouseMoveEvent(QMouseEvent* event)
{
    if (!dragging_ || !(event->buttons() & Qt::LeftButton)) return;
    // Kept for AutoScroll, which runs while the pointer rests outside and no move events come.
    autoScrollY_ = event->position().toPoint().y();
    if (autoScrollY_ < 0 || autoScrollY_ >= viewport()->height()) {
        // Starting a running timer begins its interval anew, so steady mouse movement would keep
        // it from firing.
        if (!autoScroll_.isActive()) autoScroll_.start();
    } else {
        autoScroll_.stop();
    }
    DragToY(autoScrollY_);
}

void CQueueListView::AutoScroll()
{
    // Asks for the buttons as they are now, so the scrolling also ends when the release never
    // reached this view.
    if (!dragging_ || !(QApplication::mouseButtons() & Qt::LeftButton)) {
        autoScroll_.stop();
        return;
    }
    QScrollBar* bar = verticalScrollBar();
    // One line per tick; the bar itself stops at the ends of its range. DragToY then extends to
    // the line that came into sight.
    bar->setValue(bar->value() + (autoScrollY_ < 0 ? -1 : 1));
    DragToY(autoScrollY_);
}

void CQueueListView::mouseReleaseEvent(QMouseEvent* event)
{
    const int line = LineAt(event->position().toPoint());
    // The flag is still set only if no drag reached another line, so this was a plain click on a
    // selected line, and the rest of the selection is dropped now.
    if (selectOnRelease_ && line == pressedLine_ && model_ != nullptr)
        model_->ChangeSelection([line](CQueueListSelection& s) { s.Click(line, EClick::Only); });
    selectOnRelease_ = false;
    dragging_ = false;
    autoScroll_.stop();
}

void CQueueListView::mouseDoubleClickEvent(QMouseEvent* event)
{
    const int line = LineAt(event->position().toPoint());
    // A double click that did not start on this line is a press here.
    if (line < 0 || line != pressedLine_) {
        mousePressEvent(event);
        return;
    }
    Q_EMIT LineDoubleClicked(line);
}

// ---- keys and focus -------------------------------------------------------------------

void CQueueListView::MoveCaret(int line, Qt::KeyboardModifiers modifiers)
{
    // Ctrl moves the caret alone, even with Shift; Shift reaches from the anchor.
    const EClick how = (modifiers & Qt::ControlModifier) ? EClick::Caret
                       : (modifiers & Qt::ShiftModifier) ? EClick::Extend
                                                         : EClick::Only;
    model_->ChangeSelection([line, how](CQueueListSelection& s) { s.Click(line, how); });
    ScrollToLine(line);
}

// Needs a model with at least one line, since the wrap divides by the line count; keyPressEvent
// checks both. Returns false, with the selection unchanged, when no name matches.
bool CQueueListView::KeyboardSearch(const QString& text)
{
    // As Qt's item views: keys typed in quick succession spell the start of a name, and the
    // same key again goes on to the next name that starts with it.
    const bool restart =
        !searchTime_.isValid() || searchTime_.elapsed() > QApplication::keyboardInputInterval();
    searchTime_.restart();
    const int caret = model_->Selection().GetCaret();
    bool skip = false;
    if (restart) {
        search_ = text;
        // A new search begins after the caret, so typing the first letter of the current name
        // moves on; the wrap comes to the caret's own line last.
        skip = caret >= 0;
    } else {
        search_ += text;
    }
    // "aa" counts as the same key and looks for "a" from the next line. "ab" is a longer start and
    // searches from the caret's line, which stays if it still matches.
    const bool sameKey = search_.size() > 1 && search_.count(search_.back()) == search_.size();
    if (sameKey) skip = true;
    const QString find = sameKey ? search_.left(1) : search_;
    const int from = caret < 0 ? 0 : skip ? (caret + 1) % model_->rowCount() : caret;
    const int found = model_->FindLineStartingWith(find, from);
    if (found < 0) return false;
    model_->ChangeSelection([found](CQueueListSelection& s) { s.Click(found, EClick::Only); });
    ScrollToLine(found);
    return true;
}

void CQueueListView::keyPressEvent(QKeyEvent* event)
{
    if (model_ == nullptr) {
        event->ignore();
        return;
    }
    if (event == QKeySequence::SelectAll) {
        model_->ChangeSelection([](CQueueListSelection& s) { s.SelectAll(); });
        return;
    }
    const int lines = model_->rowCount();
    const int caret = model_->Selection().GetCaret();
    int target = -1;
    switch (event->key()) {
    case Qt::Key_Up: target = caret < 0 ? 0 : caret - 1; break;
    case Qt::Key_Down: target = caret < 0 ? 0 : caret + 1; break;
    case Qt::Key_PageUp: target = caret < 0 ? 0 : caret - std::max(PageLines() - 1, 1); break;
    case Qt::Key_PageDown: target = caret < 0 ? 0 : caret + std::max(PageLines() - 1, 1); break;
    case Qt::Key_Home: target = 0; break;
    case Qt::Key_End: target = lines - 1; break;
    case Qt::Key_Space:
    case Qt::Key_Select:
        // Without a caret the target stays -1, and the clamp below turns it into the first line.
        if (caret < 0) break;
        // Ctrl+Space and Select toggle the caret's line, while plain Space only ever selects it.
        // Space is taken here and so does not become part of a typed search.
        if (event->key() == Qt::Key_Select || (event->modifiers() & Qt::ControlModifier))
            model_->ChangeSelection([](CQueueListSelection& s) { s.ToggleCaret(); });
        else if (!model_->Selection().IsSelected(caret))
            model_->ChangeSelection([](CQueueListSelection& s) { s.ToggleCaret(); });
        return;
    default: {
        const QString text = event->text();
        const bool typed =
            !text.isEmpty() && text.front().isPrint() &&
            !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
        if (typed && lines > 0) {
            KeyboardSearch(text);
            return;
        }
        // Enter, Escape, Tab and the rest are the window's.
        event->ignore();
        return;
    }
    }
    // With no lines the clamp below would have an upper bound of -1.
    if (lines == 0) {
        event->ignore();
        return;
    }
    // A key that cannot move the caret further (Up on the first line) changes nothing.
    target = std::clamp(target, 0, lines - 1);
    if (target != caret) MoveCaret(target, event->modifiers());
}

void CQueueListView::focusInEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusInEvent(event);
    // Tabbing in puts the caret on the first line, so the keys have a place to start.
    if (model_ != nullptr && model_->rowCount() > 0 && model_->Selection().GetCaret() < 0 &&
        event->reason() != Qt::MouseFocusReason)
        model_->ChangeSelection([](CQueueListSelection& s) { s.SetCaret(0); });
    // The caret's frame and the colours of selected lines depend on the focus, so what is in sight
    // is painted again.
    viewport()->update();
}

void CQueueListView::focusOutEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}
