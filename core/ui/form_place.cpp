// The frame's place of a top-level window, before and after the window system draws it.
#include "core/ui/form_place.h"

#include "core/settings_store.h"
#include "core/ui/form_registry.h"
#include "core/ui/window_roller.h"
#include "platform/state_reset.h"

#include <QEvent>
#include <QGuiApplication>
#include <QMargins>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <optional>
#include <vector>

namespace core {

namespace {

// The frame's margins round the client area; none until the window system has drawn the
// frame. They are asked of the window itself: the widget keeps the ones it had when the
// window system last moved or resized it, which may be from before the frame was finished.
QMargins FrameMargins(const QWidget& window)
{
    const QWindow* handle = window.windowHandle();
    return handle && window.testAttribute(Qt::WA_WState_Created) ? handle->frameMargins() : QMargins();
}

// The frame of the last window seen framed at its normal size: the window manager gives
// the same to the next one.
std::optional<QMargins>& SeenFrame()
{
    static std::optional<QMargins> margins;
    return margins;
}

const platform::StateReset seenFrameReset{"core/ui/form_place", [] { SeenFrame().reset(); }};

bool MaximizedOrFullScreen(const QWidget& window)
{
    return window.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen);
}

void NoteFrame(const QWidget& window)
{
    if (HasDrawnFrame(window) && !MaximizedOrFullScreen(window)) SeenFrame() = FrameMargins(window);
}

// The frame a window will wear: its own, the last one seen, or the main window's when it
// has its normal size (a maximized window may wear a thinner one). A frameless window has
// none; none is known before the window system has framed a window of normal size.
QMargins ExpectedFrame(const QWidget& window)
{
    if (window.windowFlags() & Qt::FramelessWindowHint) return {};
    if (HasDrawnFrame(window)) return FrameMargins(window);
    if (SeenFrame()) return *SeenFrame();
    const QWidget* main = TheFormOwner().MainWindow();
    return main && main != &window && HasDrawnFrame(*main) && !MaximizedOrFullScreen(*main) ? FrameMargins(*main)
                                                                                            : QMargins();
}

QPoint TopLeft(const QMargins& margins) { return QPoint(margins.left(), margins.top()); }

// The frame's place in the middle of the window's screen for that frame (its top-left
// corner on the screen when it is larger).
QPoint CentredPlace(const QWidget& window, const QMargins& frame)
{
    const QScreen* screen = window.screen();
    if (!screen) return window.pos();
    const QRect room = screen->availableGeometry();
    const QSize size = window.size().grownBy(frame);
    return room.topLeft() + QPoint(std::max(0, (room.width() - size.width()) / 2),
                                   std::max(0, (room.height() - size.height()) / 2));
}

// True when the title bar of the window's frame at that place lies on a screen: wholly
// between the screen's top and bottom edges, and not beside its left or right one.
bool TitleBarOnScreen(const QWidget& window, QPoint place)
{
    const QMargins frame = ExpectedFrame(window);
    const QRect bar(place, QSize(window.width() + frame.left() + frame.right(), std::max(1, frame.top())));
    const QList<QScreen*> screens = QGuiApplication::screens();
    return std::any_of(screens.begin(), screens.end(), [&bar](const QScreen* screen) {
        const QRect room = screen->geometry();
        return bar.top() >= room.top() && bar.bottom() <= room.bottom() && bar.left() <= room.right() &&
               bar.right() >= room.left();
    });
}

// A window placed before it was framed (MoveFrameTo): the frame's place it was given holds
// until the window system has framed it and put it in its place. Once framed, the window is
// put in its place if it stands where the request can have put it: the client area in the
// frame expected (the frame differs), in its frame at the place asked (no frame was known, so
// the window system put the frame there: a centred one was centred without it) or at the
// frame's place itself (a slow window manager took the frame's place for the client area's),
// or with its title bar off the screen (the window manager had not placed the frame yet, or
// left it there). Anywhere else it was moved by the user or the program, and that place
// stands. The window system may still
// report a place it gave before the one asked, or one it passed through while it framed
// the window, after the window first stood in its place: so the window stays watched for
// those until it hides (moves before the first paint in the frame are let be: the window
// may not have its own size yet). A centred window is centred again at each paint while it
// stands where it was put, with the frame it has or the one expected: some grow or shrink
// after they are placed, and the window system may report a size it had before. A size the
// program never gave it is the user's resize, which stands.
class UnframedPlace final : public QObject {
public:
    UnframedPlace(QWidget& window, QPoint place, QMargins frame, bool centred)
        : QObject(&window), window_(window), place_(place), frame_(frame), centred_(centred), sizes_{window.size()}
    {
        window.installEventFilter(this);
    }

    static UnframedPlace* Of(const QWidget& window)
    {
        for (QObject* child : window.children())
            if (auto* unframed = dynamic_cast<UnframedPlace*>(child)) return unframed;
        return nullptr;
    }

    QPoint Place() const { return place_; }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != &window_) return false;
        switch (event->type()) {
        case QEvent::Hide:
            Stop();
            return false;
        case QEvent::Paint:
            // The first paint comes once the window shows in its frame at its own size.
            if (HasDrawnFrame(window_)) {
                painted_ = true;
                Settle();
            } else if (centred_) {
                Centre();
            }
            return false;
        case QEvent::Move:
            if (painted_ && HasDrawnFrame(window_)) Settle();
            return false;
        case QEvent::Resize:
            NoteSize(*event);
            return false;
        default:
            return false;
        }
    }

private:
    // A window manager that keeps putting the window elsewhere is let be after this many.
    static constexpr int kMaxCorrections = 3;

    void MoveClientTo(QPoint client, QPoint place, const QMargins& frame)
    {
        window_.setGeometry(QRect(client, window_.size()));
        place_ = place;
        frame_ = frame;
    }

    // Not framed yet: centred with the frame expected, unless moved meanwhile.
    void Centre()
    {
        const QPoint client = window_.geometry().topLeft();
        if (client != place_ + TopLeft(frame_)) return;
        const QPoint place = CentredPlace(window_, frame_);
        if (place != place_) MoveClientTo(place + TopLeft(frame_), place, frame_);
    }

    void Settle()
    {
        if (done_) return;
        NoteFrame(window_);
        const QMargins frame = FrameMargins(window_);
        const QPoint client = window_.geometry().topLeft();
        const QPoint place = centred_ ? CentredPlace(window_, frame) : place_;
        if (client == place + TopLeft(frame)) {
            place_ = place;
            frame_ = frame;
            return;
        }
        const bool requested = client == place_ + TopLeft(frame_) || client == place_ + TopLeft(frame) ||
                               client == place_ || !TitleBarOnScreen(window_, client - TopLeft(frame));
        if (!requested || corrections_ == kMaxCorrections) {
            Stop();
            return;
        }
        ++corrections_;
        MoveClientTo(place + TopLeft(frame), place, frame);
    }

    // The program's own resizes come as the widget's own events; the window system's report
    // of one of those sizes, however late, is no news. A size the window system gives that
    // the program never asked for, once the window shows in its frame, is the user's (a drag
    // on its edge): it stands, like a user's move, and the window is watched no more.
    void NoteSize(const QEvent& event)
    {
        const QSize size = window_.size();
        if (!event.spontaneous()) {
            if (std::find(sizes_.begin(), sizes_.end(), size) == sizes_.end()) sizes_.push_back(size);
        } else if (painted_ && std::find(sizes_.begin(), sizes_.end(), size) == sizes_.end()) {
            Stop();
        }
    }

    void Stop()
    {
        done_ = true;
        deleteLater();
    }

    QWidget& window_;
    QPoint place_;
    QMargins frame_;
    bool centred_;
    std::vector<QSize> sizes_;
    int corrections_ = 0;
    bool painted_ = false;
    bool done_ = false;
};

QPoint ShownFramePlace(const QWidget& window);

// Where the frame was when the window was last hidden. Once hidden, the window manager
// gives the client area back to the screen, at the frame's corner for some, and Qt may
// take that for the client area's place: a place saved after the window closed (in its
// destructor, say) is the one it had when it closed.
class HiddenPlace final : public QObject {
public:
    explicit HiddenPlace(QWidget& window) : QObject(&window), window_(window) { window.installEventFilter(this); }

    static HiddenPlace& Of(QWidget& window)
    {
        for (QObject* child : window.children())
            if (auto* hidden = dynamic_cast<HiddenPlace*>(child)) return *hidden;
        return *new HiddenPlace(window);
    }
    static std::optional<QPoint> Place(const QWidget& window)
    {
        for (QObject* child : window.children())
            if (auto* hidden = dynamic_cast<HiddenPlace*>(child)) return hidden->place_;
        return std::nullopt;
    }

    void Forget() { place_.reset(); }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != &window_) return false;
        if (event->type() == QEvent::Show) place_.reset();
        if (event->type() == QEvent::Hide) place_ = ShownFramePlace(window_);
        return false;
    }

private:
    QWidget& window_;
    std::optional<QPoint> place_;
};

void PlaceFrame(QWidget& window, QPoint place, bool centred)
{
    delete UnframedPlace::Of(window);
    HiddenPlace::Of(window).Forget();
    const QMargins frame = ExpectedFrame(window);
    const bool frameless = window.windowFlags() & Qt::FramelessWindowHint;
    const bool framed = HasDrawnFrame(window) || frameless;
    if (framed) NoteFrame(window);
    // With no frame known yet, the window system is asked to put the frame there itself (a
    // window not made yet is moved by its frame). Otherwise the window is moved by its client
    // area, inside the frame it has or will have: the window system puts the frame there
    // however late it draws it, and a resize before then keeps it there.
    const bool frameKnown = !frame.isNull() || frameless;
    if (!frameKnown && !window.testAttribute(Qt::WA_WState_Created)) {
        window.move(place);
        return;
    }
    // Only moved: a window not shown yet still takes its own size when it shows.
    const bool resized = window.testAttribute(Qt::WA_Resized);
    window.setGeometry(QRect(place + TopLeft(frame), window.size()));
    window.setAttribute(Qt::WA_Resized, resized);
    // Qt passes a place the widget already had (a dialog centres itself first) on to the
    // window manager only once its window is told it: else the window manager places it.
    if (QWindow* handle = window.windowHandle()) {
        if (frameKnown)
            handle->setGeometry(window.geometry());
        else
            handle->setFramePosition(place);
    }
    if (!framed || centred) new UnframedPlace(window, place, frame, centred);
}

QPoint ShownFramePlace(const QWidget& window)
{
    if (HasDrawnFrame(window)) {
        NoteFrame(window);
        return window.geometry().topLeft() - TopLeft(FrameMargins(window));
    }
    if (const UnframedPlace* unframed = UnframedPlace::Of(window)) return unframed->Place();
    // While the window system shows the window with no frame known yet, the frame is round
    // the client area all the same. Before that, pos() is the frame's place.
    const QWindow* handle = window.windowHandle();
    if (handle && handle->isExposed()) return window.geometry().topLeft() - TopLeft(ExpectedFrame(window));
    return window.pos();
}

}  // namespace

bool IsDrawnFrame(const QMargins& margins)
{
    if (margins.left() < 0 || margins.top() < 0 || margins.right() < 0 || margins.bottom() < 0) return false;
    return margins.left() > 0 || margins.top() > 0;
}

bool HasDrawnFrame(const QWidget& window) { return IsDrawnFrame(FrameMargins(window)); }

QPoint FramePlace(const QWidget& window)
{
    if (window.isHidden())
        if (const std::optional<QPoint> place = HiddenPlace::Place(window)) return *place;
    return ShownFramePlace(window);
}

QSize FrameSize(const QWidget& window) { return window.size().grownBy(ExpectedFrame(window)); }

void MoveFrameTo(QWidget& window, QPoint place) { PlaceFrame(window, place, false); }

void CentreFrame(QWidget& window) { PlaceFrame(window, CentredPlace(window, ExpectedFrame(window)), true); }

void RestoreFormPlace(QWidget& window, const std::string& section, int defaultLeft, int defaultTop)
{
    const FormBounds kept = RestoreFormPosition(FormBounds{}, section, defaultLeft, defaultTop);
    // On the screen's right or bottom edge the title bar would still be off it: such a place
    // counts as beyond the screen.
    const QPoint place(kept.Left, kept.Top);
    MoveFrameTo(window, TitleBarOnScreen(window, place) ? place : QPoint(100, 100));
}

// A frame whose title bar is off the screen (caught on its way there, or pushed off by the
// user) is no place to come back to: the place kept before stands.
void SaveFormPlace(const QWidget& window, const std::string& section)
{
    const QPoint place = FramePlace(window);
    if (!TitleBarOnScreen(window, place)) return;
    SaveFormPosition(FormBounds{place.x(), place.y(), window.width(), window.height()}, section);
}

// The strip of a window rolled up is no size to come back with.
void SaveFormPlaceAndSize(const QWidget& window, const std::string& section)
{
    const QPoint place = FramePlace(window);
    if (!TitleBarOnScreen(window, place)) return;
    QSize size = window.size();
    for (const QObject* child : window.children())
        if (const auto* roller = dynamic_cast<const TWinRoller*>(child)) size = roller->UnrolledSize();
    SaveFormBounds(FormBounds{place.x(), place.y(), size.width(), size.height()}, section);
}

}  // namespace core
