// The frame's place of a top-level window, before and after the window system draws it.
#include "core/ui/form_place.h"

#include "core/settings_store.h"
#include "core/ui/form_registry.h"
#include "platform/state_reset.h"

#include <QEvent>
#include <QMargins>
#include <QWidget>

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

// A window moved by its client area before it was framed (MoveFrameTo): the frame's place
// it was given holds until the window system has framed it. If its frame then differs from
// the one expected (only while no window was seen framed yet), it is made good once.
class UnframedPlace final : public QObject {
public:
    UnframedPlace(QWidget& window, QPoint place, QMargins frame)
        : QObject(&window), window_(window), place_(place), frame_(frame)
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
        if (watched != &window_ || event->type() != QEvent::Paint || !Framed(window_)) return false;
        NoteFrame(window_);
        const QMargins frame = FrameMargins(window_);
        if (window_.geometry().topLeft() == place_ + TopLeft(frame_) && TopLeft(frame) != TopLeft(frame_))
            window_.setGeometry(QRect(place_ + TopLeft(frame), window_.size()));
        deleteLater();
        return false;
    }

private:
    QWidget& window_;
    QPoint place_;
    QMargins frame_;
};

}  // namespace

QPoint FramePlace(const QWidget& window)
{
    // Before a window is made, and while Qt still takes its place for the frame's, pos()
    // is the frame's place; so it is once the frame is drawn.
    if (Framed(window)) {
        NoteFrame(window);
        return window.pos();
    }
    if (const UnframedPlace* unframed = UnframedPlace::Of(window)) return unframed->Place();
    return window.pos();
}

QSize FrameSize(const QWidget& window) { return window.size().grownBy(ExpectedFrame(window)); }

void MoveFrameTo(QWidget& window, QPoint place)
{
    delete UnframedPlace::Of(window);
    if (!window.testAttribute(Qt::WA_WState_Created)) {
        window.move(place);  // Qt takes it for the frame's place until it knows the frame
        return;
    }
    // Moved by its client area, inside the frame it has or will have: the window system
    // puts the frame there however late it draws it, and a resize before then keeps it
    // there.
    const QMargins frame = ExpectedFrame(window);
    const bool framed = Framed(window) || frame.isNull();
    if (framed) NoteFrame(window);
    window.setGeometry(QRect(place + TopLeft(frame), window.size()));
    if (!framed) new UnframedPlace(window, place, frame);
}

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
