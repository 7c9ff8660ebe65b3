// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/screen_fit.h"

#include "ui/ui_kit.h"

#include <QApplication>
#include <QEvent>
#include <QLayout>
#include <QMainWindow>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QWidget>
#include <algorithm>

namespace pitch {
namespace {

// What a desktop's title bar and borders take where the window system has not said yet.
constexpr int kTitleBar = 32, kBorder = 4;

// Only used for windows with an objectName. Without that check, unnamed windows would share the
// one key "window_size/" and overwrite each other's size.
QString size_key(const QWidget& w) {
    return QStringLiteral("window_size/") + w.objectName();
}

// windowType() is compared as a whole, so popups, tool tips and other top-level kinds are left
// out, as are child widgets.
bool fitted_kind(const QWidget& w) {
    return w.isWindow() && (w.windowType() == Qt::Window || w.windowType() == Qt::Dialog);
}

// The size is settled before the position: the remembered size, held within the window's own
// limits, then cut to the room, then the corner moved so that this size fits.
void fit_window(QWidget& w) {
    const QRect room = window_room(w);
    QSize size = w.size();
    if (!w.objectName().isEmpty())
        if (const QSize given = program_settings().value(size_key(w)).toSize(); given.isValid())
            size = given.expandedTo(w.minimumSize()).boundedTo(w.maximumSize());
    // A minimum larger than the room gives way: the window's contents scroll or are squeezed, but its
    // buttons stay on the screen.
    if (w.minimumWidth() > room.width() || w.minimumHeight() > room.height())
        w.setMinimumSize(w.minimumSize().boundedTo(room.size()));
    // A maximised window is given the screen by the window system; a resize here would undo that.
    if (w.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))
        return;
    size = size.boundedTo(room.size());
    if (size != w.size())
        w.resize(size);
    // QRect::right() is left + width - 1, hence the + 1. With the room at x 4 to 1361, a window
    // 800 wide may start at 562 at most. The size was cut to the room first, so the upper bound is
    // never below the lower, which std::clamp requires.
    const QPoint at(std::clamp(w.x(), room.left(), room.right() + 1 - size.width()),
                    std::clamp(w.y(), room.top(), room.bottom() + 1 - size.height()));
    if (at != w.pos())
        w.move(at);
}

class ScreenFit : public QObject {
  public:
    using QObject::QObject;

    // Runs for the events of every object in the application, so the cheap test of the type comes
    // first. It returns false on each path: the event still reaches its widget.
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() != QEvent::Show && e->type() != QEvent::Resize)
            return false;
        auto* w = qobject_cast<QWidget*>(o);
        if (!w || !fitted_kind(*w))
            return false;
        if (e->type() == QEvent::Show)
            fit_window(*w);
        else if (e->spontaneous() && w->isVisible() && !w->objectName().isEmpty() &&
                 w->minimumSize() != w->maximumSize())
            program_settings().setValue(size_key(*w), w->size()); // the user's own size
        return false;
    }
};

} // namespace

// Before the window has a frame, both geometries are equal and the assumed margins win: a 1366×768
// area then leaves 1358×732.
QRect window_room(const QWidget& window) {
    const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1366, 768);
    const QRect frame = window.frameGeometry(), inner = window.geometry();
    const int left = std::max(inner.left() - frame.left(), kBorder),
              top = std::max(inner.top() - frame.top(), kTitleBar),
              right = std::max(frame.right() - inner.right(), kBorder),
              bottom = std::max(frame.bottom() - inner.bottom(), kBorder);
    return area.adjusted(left, top, -right, -bottom);
}

void fit_to_screen(QWidget& window) {
    fit_window(window);
}

// Without an application nothing is recorded, so a later call can still install the filter. The
// application owns it.
void keep_windows_on_screen() {
    static ScreenFit* installed = nullptr;
    if (installed || !qApp)
        return;
    installed = new ScreenFit(qApp);
    qApp->installEventFilter(installed);
}

// The window must already have a central widget with a layout. The constraint is set before
// sizeHint() is read.
void fix_size_or_scroll(QMainWindow& window, const char* scroll_name) {
    window.centralWidget()->layout()->setSizeConstraint(QLayout::SetFixedSize);
    const QSize room = window_room(window).size(), full = window.sizeHint();
    // True only when the contents fit in both directions: 1200×800 in a room of 1358×732 expands
    // to 1358×800 and goes on to the scroll area.
    if (room.expandedTo(full) == room) {
        window.setFixedSize(full);
        return;
    }
    auto* scroll = new QScrollArea(&window);
    scroll->setObjectName(QString::fromLatin1(scroll_name));
    scroll->setFrameShape(QFrame::NoFrame);
    // Taken out of the window first, since setCentralWidget() deletes the widget it replaces.
    scroll->setWidget(window.takeCentralWidget());
    window.setCentralWidget(scroll);
    const int bar = window.style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // Room for the bars is added, so that a bar in one direction does not by itself force one in
    // the other.
    window.resize((full + QSize(bar, bar)).boundedTo(room));
}

} // namespace pitch
