// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/tty_face.h"

#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QMainWindow>
#include <QMenuBar>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QRegion>
#include <QScrollBar>
#include <QShortcut>
#include <QTimer>
#include <algorithm>
#include <map>

#include "host/tty_info.h"
#include "platform/gui/face.h"
#include "platform/window.h"

namespace {

// A fast line brings a block every millisecond; painting each one would cost
// more than the line itself. The terminal is painted at most once a frame.
constexpr int kFrameMs = 16;

/// The terminal area: a platform face that also draws the caret over what the
/// window procedure painted.
class TTYView : public WindowFace {
  public:
    explicit TTYView(HWND hWnd, QWidget* parent) : WindowFace(hWnd, parent) {
        // paintEvent fills its rectangle with the background before anything else is drawn, so Qt
        // need not erase first. Without that fill, stale pixels would stay on screen.
        setAttribute(Qt::WA_OpaquePaintEvent);
        setAutoFillBackground(false);
        setMinimumSize(1, 1);
        frame_.setSingleShot(true);
        QObject::connect(&frame_, &QTimer::timeout, this, [this] { FlushChanges(); });
    }

    /// Notes an area to paint (nullptr: all of it), painted with the next frame.
    void Invalidate(const QRect* area) {
        changed_ += area ? QRegion(*area) : QRegion(rect());
        // A running timer is left alone, so a steady stream of calls cannot keep pushing the frame
        // back; the new area simply joins the region that frame will take.
        if (frame_.isActive()) return;
        // The delay is what remains of a frame since the last paint began. If that was 5 ms ago
        // the timer gets 11 ms; after 40 ms, or before the first paint, it gets 0 and fires on the
        // next pass of the event loop.
        const qint64 since = lastPaint_.isValid() ? lastPaint_.elapsed() : kFrameMs;
        frame_.start(static_cast<int>(std::max<qint64>(0, kFrameMs - since)));
    }
    /// Paints the noted areas now, unless the last paint is less than a frame
    /// ago: then the frame that is due paints them.
    void PaintChanges() {
        if (changed_.isEmpty()) return;
        if (lastPaint_.isValid() && lastPaint_.elapsed() < kFrameMs) return;
        frame_.stop();
        // The region is copied and emptied before repaint, because repaint runs WM_PAINT at once
        // and the window procedure may note new areas meanwhile. Clearing afterwards would lose
        // them.
        const QRegion area = changed_;
        changed_ = QRegion();
        repaint(area);
    }
    /// Hands the noted areas to the widget now (before a scroll moves them, say).
    void FlushChanges() {
        frame_.stop();
        if (changed_.isEmpty()) return;
        // Unlike repaint, update only queues the area, so the window procedure is not entered from
        // here and the region can be emptied afterwards.
        update(changed_);
        changed_ = QRegion();
    }

    // Set only while paintEvent sends WM_PAINT. It points at a painter on that function's stack,
    // so it must not be kept beyond the message.
    QPainter* painter = nullptr;
    QRect paintRect;

    bool caretExists = false;
    bool caretShown = false;
    QRect caret;

    // Takes the whole caret state at once and repaints only if the visible area changed. Moving a
    // shown 8x16 caret from (0,0) to (8,0) updates both blocks: the old one to restore the text,
    // the new one to draw the caret. While the caret is hidden both areas are empty, so moving it
    // paints nothing. These updates go straight to the widget and do not wait for the frame timer.
    void SetCaret(bool exists, bool shown, QRect rect) {
        QRect before = CaretArea();
        caretExists = exists;
        caretShown = shown;
        caret = rect;
        if (before != CaretArea()) {
            if (!before.isEmpty()) update(before);
            if (!CaretArea().isEmpty()) update(CaretArea());
        }
    }
    QRect CaretArea() const { return caretExists && caretShown ? caret : QRect(); }

  protected:
    void paintEvent(QPaintEvent* event) override {
        // Restarted by every paint, caret repaints included, so the frame limit counts from the
        // start of the latest one.
        lastPaint_.start();
        QPainter p(this);
        p.fillRect(event->rect(), palette().color(QPalette::Base));
        painter = &p;
        paintRect = event->rect();
        SendMessage(hwnd(), WM_PAINT, 0, 0);
        painter = nullptr;
        paintRect = QRect();
        if (!CaretArea().isEmpty()) {
            // XOR with white inverts the pixels below, which keeps the character under the caret
            // readable. It must come after WM_PAINT, on freshly drawn pixels: inverting an already
            // inverted block would make the caret vanish.
            p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
            p.fillRect(CaretArea(), Qt::white);
        }
    }

  private:
    QRegion changed_;
    QTimer frame_;
    QElapsedTimer lastPaint_;
};

/// The host's main window: menu 300, accelerators 200, the terminal area and its bars.
class TTYFrame : public QMainWindow {
  public:
    explicit TTYFrame(HWND hWnd) : hWnd_(hWnd) {
        auto* central = new QWidget(this);
        auto* grid = new QGridLayout(central);
        grid->setContentsMargins(0, 0, 0, 0);
        grid->setSpacing(0);
        view = new TTYView(hWnd, central);
        vertical = new QScrollBar(Qt::Vertical, central);
        horizontal = new QScrollBar(Qt::Horizontal, central);
        for (QScrollBar* bar : {vertical, horizontal}) {
            bar->setRange(0, 0);
            bar->hide();
            // Clicking a scroll bar must not take the keyboard away from the terminal; the focus
            // proxy below likewise passes focus given to the frame on to the view.
            bar->setFocusPolicy(Qt::NoFocus);
        }
        grid->addWidget(view, 0, 0);
        grid->addWidget(vertical, 0, 1);
        grid->addWidget(horizontal, 1, 0);
        setCentralWidget(central);
        setFocusProxy(view);
        BuildMenu();
        WireBar(vertical, WM_VSCROLL);
        WireBar(horizontal, WM_HSCROLL);
    }

    QAction* Item(WPARAM id) const {
        auto it = items.find(id);
        return it == items.end() ? nullptr : it->second;
    }
    QScrollBar* Bar(int bar) const { return bar == SB_VERT ? vertical : horizontal; }

    TTYView* view = nullptr;
    QScrollBar* vertical = nullptr;
    QScrollBar* horizontal = nullptr;
    std::map<WPARAM, QAction*> items;
    bool settingBar = false;

  protected:
    void closeEvent(QCloseEvent* event) override {
        // The window procedure has finished with the command when SendMessage returns, so the face
        // can then be asked whether the window still holds this frame.
        SendMessage(hWnd_, WM_SYSCOMMAND, SC_CLOSE, 0);
        // Closing the frame is the system menu's close: the window decides.
        if (GetFace(hWnd_) == this) {
            event->ignore();
        } else {
            event->accept();
        }
    }

  private:
    // A null menu puts the command directly on the menu bar. Either way the action is kept under
    // its command number, where Item finds it for enabling and for the accelerators.
    QAction* AddItem(QMenu* menu, const char* text, WPARAM id) {
        QAction* action = menu ? menu->addAction(QString::fromLatin1(text))
                               : menuBar()->addAction(QString::fromLatin1(text));
        connect(action, &QAction::triggered, this,
                [this, id] { SendMessage(hWnd_, WM_COMMAND, id, 0); });
        items[id] = action;
        return action;
    }

    void BuildMenu() {
        QMenu* action = menuBar()->addMenu(QStringLiteral("&Action"));
        // The key names after the tab are display text only; the keys themselves work through
        // AddAccelerator below.
        AddItem(action, "&Connect\tShift+PgUp", IDM_CONNECT);
        AddItem(action, "&Disconnect\tShift+PgDn", IDM_DISCONNECT);
        action->addSeparator();
        AddItem(action, "E&xit", IDM_EXIT);
        AddItem(nullptr, "&Settings...", IDM_SETTINGS);
        AddItem(nullptr, "A&bout", IDM_ABOUT);
        // Accelerators give a command only while its menu item is enabled.
        AddAccelerator(Qt::SHIFT | Qt::Key_PageUp, IDM_CONNECT);
        AddAccelerator(Qt::SHIFT | Qt::Key_PageDown, IDM_DISCONNECT);
    }

    void AddAccelerator(QKeyCombination keys, WPARAM id) {
        auto* shortcut = new QShortcut(QKeySequence(keys), this);
        connect(shortcut, &QShortcut::activated, this, [this, id] {
            // The item's state is looked up at each key press, so EnableTTYMenuItem governs the
            // menu and the keys together.
            if (QAction* item = Item(id); item && item->isEnabled())
                SendMessage(hWnd_, WM_COMMAND, id, 0);
        });
    }

    // Translates the bar's actions into scroll codes for the window procedure. Qt emits
    // actionTriggered when sliderPosition() has already moved but value() has not: a single step
    // of 1 from 10 reports 11 while value() is still 10. The message carries the slider position.
    void WireBar(QScrollBar* bar, UINT message) {
        connect(bar, &QAbstractSlider::actionTriggered, this, [this, bar, message](int action) {
            // Setting the slider position from code can raise SliderMove too. Without this check
            // SetTTYScrollPos would come back to the window procedure as if the user had dragged
            // the thumb.
            if (settingBar) return;
            WPARAM code;
            switch (action) {
                case QAbstractSlider::SliderSingleStepSub:
                    code = SB_LINEUP;
                    break;
                case QAbstractSlider::SliderSingleStepAdd:
                    code = SB_LINEDOWN;
                    break;
                case QAbstractSlider::SliderPageStepSub:
                    code = SB_PAGEUP;
                    break;
                case QAbstractSlider::SliderPageStepAdd:
                    code = SB_PAGEDOWN;
                    break;
                case QAbstractSlider::SliderToMinimum:
                    code = SB_TOP;
                    break;
                case QAbstractSlider::SliderToMaximum:
                    code = SB_BOTTOM;
                    break;
                case QAbstractSlider::SliderMove:
                    code = SB_THUMBTRACK;
                    break;
                default:
                    return;
            }
            int before = bar->value();
            SendMessage(hWnd_, message, code, LPARAM(bar->sliderPosition()));
            // The procedure set the position it scrolled to; an ignored command
            // leaves the bar where the user put it only while the thumb is dragged.
            if (code != SB_THUMBTRACK && !settingBar) bar->setSliderPosition(before);
        });
        // Ends a drag: after the SB_THUMBTRACK messages sent on the way, the procedure gets the
        // final position once more as SB_THUMBPOSITION.
        connect(bar, &QAbstractSlider::sliderReleased, this, [this, bar, message] {
            SendMessage(hWnd_, message, SB_THUMBPOSITION, LPARAM(bar->sliderPosition()));
        });
    }

    HWND hWnd_;
};

// Allocated once and never destroyed, so calls made late in program shutdown still find a map. The
// QPointer turns null when Qt deletes a frame, which Frame() checks before using an entry.
std::map<HWND, QPointer<TTYFrame>>& Frames() {
    static auto* frames = new std::map<HWND, QPointer<TTYFrame>>;
    return *frames;
}

// The lookup behind the functions below. It drops a stale entry as it meets one, so callers only
// need to handle nullptr.
TTYFrame* Frame(HWND hWnd) {
    auto it = Frames().find(hWnd);
    if (it == Frames().end()) return nullptr;
    // A handle is reused once its window is gone; its old frame is not the new window's.
    if (!it->second || GetFace(hWnd) != it->second.data()) {
        Frames().erase(it);
        return nullptr;
    }
    return it->second.data();
}

TTYView* View(HWND hWnd) {
    TTYFrame* frame = Frame(hWnd);
    return frame ? frame->view : nullptr;
}

}  // namespace

QWidget* CreateTTYFace(HWND hWnd) {
    // A plain QCoreApplication or QGuiApplication cannot show widgets; the host then runs without
    // a face.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return nullptr;
    if (TTYFrame* existing = Frame(hWnd)) return existing;
    auto* frame = new TTYFrame(hWnd);
    if (!AttachFace(hWnd, frame)) {
        delete frame;
        return nullptr;
    }
    // Registered only after attaching succeeded, because Frame() discards an entry whose frame is
    // not the window's current face. Until this line the calls below find no view for the window.
    Frames()[hWnd] = frame;
    return frame;
}

QWidget* TTYFrameOf(HWND hWnd) {
    return Frame(hWnd);
}

QWidget* TTYViewOf(HWND hWnd) {
    return View(hWnd);
}

QPainter* TTYPaintPainter(HWND hWnd) {
    TTYView* view = View(hWnd);
    return view ? view->painter : nullptr;
}

QRect TTYPaintRect(HWND hWnd) {
    TTYView* view = View(hWnd);
    return view ? view->paintRect : QRect();
}

QSize TTYClientSize(HWND hWnd) {
    TTYView* view = View(hWnd);
    return view ? view->size() : QSize();
}

void InvalidateTTYRect(HWND hWnd, const QRect* area) {
    if (TTYView* view = View(hWnd)) view->Invalidate(area);
}

void UpdateTTYWindow(HWND hWnd) {
    // PaintChanges empties the noted region before it repaints, and Qt ignores a repaint of a
    // hidden widget, so a hidden view is skipped here.
    if (TTYView* view = View(hWnd); view && view->isVisible()) view->PaintChanges();
}

void ScrollTTYWindow(HWND hWnd, int dx, int dy) {
    if (TTYView* view = View(hWnd)) {
        view->FlushChanges();  // the widget moves what it has been told of with the picture
        view->scroll(dx, dy);
    }
}

void SetTTYScrollRange(HWND hWnd, int bar, int maxPos, int lineStep, int pageStep) {
    TTYFrame* frame = Frame(hWnd);
    if (!frame) return;
    QScrollBar* scrollBar = frame->Bar(bar);
    frame->settingBar = true;
    // A negative maximum counts as 0, which also hides the bar below. Showing or hiding a bar
    // changes the room the grid leaves for the terminal area, and so TTYClientSize.
    scrollBar->setRange(0, std::max(maxPos, 0));
    scrollBar->setSingleStep(std::max(lineStep, 1));
    scrollBar->setPageStep(std::max(pageStep, 1));
    scrollBar->setVisible(maxPos > 0);
    frame->settingBar = false;
}

void SetTTYScrollPos(HWND hWnd, int bar, int pos) {
    TTYFrame* frame = Frame(hWnd);
    if (!frame) return;
    QScrollBar* scrollBar = frame->Bar(bar);
    frame->settingBar = true;
    // Both are set so that the thumb and value(), which GetTTYScrollPos reads, agree. Qt clamps to
    // the current range, so the range has to be set first: 40 in a range of 0..25 becomes 25.
    scrollBar->setSliderPosition(pos);
    scrollBar->setValue(pos);
    frame->settingBar = false;
}

int GetTTYScrollPos(HWND hWnd, int bar) {
    TTYFrame* frame = Frame(hWnd);
    return frame ? frame->Bar(bar)->value() : 0;
}

int GetTTYScrollMax(HWND hWnd, int bar) {
    TTYFrame* frame = Frame(hWnd);
    return frame ? frame->Bar(bar)->maximum() : 0;
}

// A new caret starts hidden, even if the previous one was shown, and keeps the last position;
// ShowTTYCaret has to follow before it is drawn.
void CreateTTYCaret(HWND hWnd, int width, int height) {
    if (TTYView* view = View(hWnd))
        view->SetCaret(true, false, QRect(view->caret.topLeft(), QSize(width, height)));
}

void DestroyTTYCaret(HWND hWnd) {
    if (TTYView* view = View(hWnd)) view->SetCaret(false, false, view->caret);
}

// Showing a caret that does not exist draws nothing, and the request does not carry over, since
// CreateTTYCaret resets it.
void ShowTTYCaret(HWND hWnd, bool shown) {
    if (TTYView* view = View(hWnd)) view->SetCaret(view->caretExists, shown, view->caret);
}

void SetTTYCaretPos(HWND hWnd, int x, int y) {
    if (TTYView* view = View(hWnd))
        view->SetCaret(view->caretExists, view->caretShown,
                       QRect(QPoint(x, y), view->caret.size()));
}

bool TTYCaretShown(HWND hWnd) {
    TTYView* view = View(hWnd);
    return view && view->caretExists && view->caretShown;
}

QRect TTYCaretRect(HWND hWnd) {
    TTYView* view = View(hWnd);
    return view ? view->CaretArea() : QRect();
}

void EnableTTYMenuItem(HWND hWnd, WPARAM id, bool enabled) {
    if (TTYFrame* frame = Frame(hWnd))
        if (QAction* item = frame->Item(id)) item->setEnabled(enabled);
}

bool IsTTYMenuItemEnabled(HWND hWnd, WPARAM id) {
    TTYFrame* frame = Frame(hWnd);
    QAction* item = frame ? frame->Item(id) : nullptr;
    return item && item->isEnabled();
}
