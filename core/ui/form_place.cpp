// The frame's place of a top-level window, before and after the window system draws it.
#include "core/ui/form_place.h"

#include "core/settings_store.h"
#include "core/ui/form_registry.h"
#include "platform/state_reset.h"

#include <QEvent>
#include <QMargins>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <optional>

namespace core {

namespace {

// The frame's margins round the client area; none until the window system has drawn the
// frame.
QMargins FrameMargins(const QWidget& window)
{
    const QRect frame = window.frameGeometry();
    const QRect client = window.geometry();
    return QMargins(client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
                    frame.bottom() - client.bottom());
}

bool Framed(const QWidget& window) { return !FrameMargins(window).isNull(); }

// The frame of the last window seen framed at its normal size: the window manager gives
// the same to the next one. (A maximized window may wear a thinner one, so the main
// window's counts only until another has been seen.)
std::optional<QMargins>& SeenFrame()
{
    static std::optional<QMargins> margins;
    return margins;
}

const platform::StateReset seenFrameReset{"core/ui/form_place", [] { SeenFrame().reset(); }};

void NoteFrame(const QWidget& window)
{
    if (Framed(window) && !(window.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
        SeenFrame() = FrameMargins(window);
}

// The frame a window will wear; a frameless window none.
QMargins ExpectedFrame(const QWidget& window)
{
    if (window.windowFlags() & Qt::FramelessWindowHint) return {};
    if (Framed(window)) return FrameMargins(window);
    if (SeenFrame()) return *SeenFrame();
    const QWidget* main = TheFormOwner().MainWindow();
    return main && main != &window ? FrameMargins(*main) : QMargins();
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

// A window moved by its client area before it was framed (MoveFrameTo): the frame's place
// it was given holds until the window system has framed it. If its frame then differs from
// the one expected (the main window's when maximized may be thinner, or none known yet), it
// is made good once, keeping its frame corner. A centred window is centred again at each
// paint until then, with the frame it has or the one expected: some grow after they are
// placed.
class UnframedPlace final : public QObject {
public:
    UnframedPlace(QWidget& window, QPoint place, QMargins frame, bool centred)
        : QObject(&window), window_(window), place_(place), frame_(frame), centred_(centred)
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
        // The first paint comes after the window system has shown the window in its frame.
        if (watched != &window_ || event->type() != QEvent::Paint) return false;
        const bool framed = Framed(window_);
        if (!framed && !centred_) return false;
        if (framed) NoteFrame(window_);
        const QMargins frame = framed ? FrameMargins(window_) : frame_;
        // Moved by the user or the program meanwhile: that place stands.
        if (window_.geometry().topLeft() == place_ + TopLeft(frame_)) {
            const QPoint place = centred_ ? CentredPlace(window_, frame) : place_;
            if (place + TopLeft(frame) != window_.geometry().topLeft()) {
                window_.setGeometry(QRect(place + TopLeft(frame), window_.size()));
                place_ = place;
                frame_ = frame;
            }
        }
        if (framed) deleteLater();
        return false;
    }

private:
    QWidget& window_;
    QPoint place_;
    QMargins frame_;
    bool centred_;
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
    // With no frame known yet (no window framed so far), Qt is left to put the frame there.
    // Otherwise the window is moved by its client area, inside the frame it has or will
    // have: the window system puts the frame there however late it draws it, and a resize
    // before then keeps it there. (A window Qt places by its frame is one whose later
    // geometry events the window manager may report by the frame's corner.)
    if (!window.testAttribute(Qt::WA_WState_Created) && frame.isNull()) {
        window.move(place);
        return;
    }
    // With no frame known at all, the client area goes to the place, and the frame the
    // window system draws is made good once it is known.
    const bool framed = Framed(window) || (window.windowFlags() & Qt::FramelessWindowHint);
    if (framed) NoteFrame(window);
    // Only moved: a window not shown yet still takes its own size when it shows.
    const bool resized = window.testAttribute(Qt::WA_Resized);
    window.setGeometry(QRect(place + TopLeft(frame), window.size()));
    window.setAttribute(Qt::WA_Resized, resized);
    // Qt passes a place the widget already had (a dialog centres itself first) on to the
    // window manager only once its window is told it: else the window manager places it.
    if (QWindow* handle = window.windowHandle()) handle->setGeometry(window.geometry());
    if (!framed || centred) new UnframedPlace(window, place, frame, centred);
}

QPoint ShownFramePlace(const QWidget& window)
{
    if (Framed(window)) {
        NoteFrame(window);
        return window.pos();
    }
    if (const UnframedPlace* unframed = UnframedPlace::Of(window)) return unframed->Place();
    // While the window system shows the window, pos() is the client area's place even when
    // Qt knows no frame (it takes the frame from the geometry events, and one that came
    // before the window manager told the frame leaves none until the window moves): the
    // frame is round it all the same. Before that, pos() is the frame's place.
    const QWindow* handle = window.windowHandle();
    if (handle && handle->isExposed()) return window.pos() - TopLeft(ExpectedFrame(window));
    return window.pos();
}

}  // namespace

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
    const FormBounds place = RestoreFormPosition(FormBounds{}, section, defaultLeft, defaultTop);
    MoveFrameTo(window, QPoint(place.Left, place.Top));
}

void SaveFormPlace(const QWidget& window, const std::string& section)
{
    const QPoint place = FramePlace(window);
    SaveFormPosition(FormBounds{place.x(), place.y(), window.width(), window.height()}, section);
}

void SaveFormPlaceAndSize(const QWidget& window, const std::string& section)
{
    const QPoint place = FramePlace(window);
    SaveFormBounds(FormBounds{place.x(), place.y(), window.width(), window.height()}, section);
}

}  // namespace core
