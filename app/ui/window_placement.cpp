// Ownership, first size and place of the program's windows.
#include "app/ui/window_placement.h"

#include "app/ui/main_form.h"
#include "mapview/ui/map_scroll_box.h"
#include "core/settings_store.h"
#include "core/ui/form_place.h"
#include "core/ui/form_registry.h"
#include "platform/ui/help_browser.h"
#include "platform/state_reset.h"

#include <QApplication>
#include <QChildEvent>
#include <QEvent>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <optional>
#include <vector>

namespace app {

namespace {

constexpr int kMargin = 8;
// How long a window beside the map waits for the window manager to frame the main window (ms).
constexpr int kFramingWait = 30000;

// The dialogs and tool windows that open in the middle of the screen, by form name.
bool OpensCentred(const QWidget* form)
{
    static const QStringList names = {
        "fmConfig",        "fmInfoView",     "fmDatumList",      "AboutBox",        "fmFKeys",
        "fmSetWpRoute",    "fmNMEAout",      "fmQVimport",       "fmMaptechImport", "fmECWimport",
        "fmBSBoptions",    "fmMapImage",     "fmShpFields",      "fmExportWp",      "fmExportTrack",
        "fmImportWp",      "fmPlotNumber",   "fmGetString",      "fmPoiSymbol",     "fmAppendPoints",
        "fmElevScanDems",  "fmTrackprop",    "fmTrackTime",      "fmPointProperties", "fmPjUser",
        "fmCrMapView",     "fmTrackLogFile", "fmTrackReverse",   "fmMapCrConfig",   "fmMCadjust",
        "fmCompassRose",   "fmEditDate",     "fmChangeDformat",  "fmChangeGDformat", "fmChangeFC",
        "fmChangeBC",      "fmChangePointerD", "fmChangeSS",     "fmChangeProximity", "fmChangeFS",
        "fmChangeFBold",   "fmAddWp2Route",  "fmGarminTrack",    "fmHelp",          "fmHelpMessage",
        "fmTrackList",     "fmPjLambert",    "fmPjEquConic",     "fmPjAlbers",      "fmPjTmercator",
        "fmPjLambertAee",  "fmPjBonne",      "fmPjVNSP",         "fmPjSinusoidal",  "fmPjPolyconic",
        "fmPjRobinson",    "fmPjVanDG",      "fmPjWagner4",      "fmPjSom",
    };
    return names.contains(form->objectName(), Qt::CaseInsensitive);
}

QString FormKey(const QWidget* form) { return form->objectName().toUpper(); }

// Where each window's frame was when it last closed in this run, by form name: most
// windows are freed when they close, and the next one made comes back there.
std::map<QString, QPoint>& ClosedPlaces()
{
    static std::map<QString, QPoint> places;
    return places;
}

// Places the rule gave while a window was being made or shown (before the main window
// showed, the caller's default place is left as it was): such a window is placed again at
// its first showing, once its size and the windows around it are known.
std::vector<QPoint>& RulePlaces()
{
    static std::vector<QPoint> places;
    return places;
}

// True when the window stands at a place the rule gave. The list is emptied: the rule runs
// only while the window it serves is made or shown, so an older entry belongs to a window
// that was never placed by this owner.
bool TakeRulePlace(const QWidget* form)
{
    std::vector<QPoint>& places = RulePlaces();
    const bool given = std::find(places.begin(), places.end(), core::FramePlace(*form)) != places.end();
    places.clear();
    return given;
}

const platform::StateReset windowPlacementReset{"app/ui/window_placement", [] {
    ClosedPlaces().clear();
    RulePlaces().clear();
}};

QPointer<TfmMainForm>& PlacementMain()
{
    // No reset: set by each start-up to what it makes for the main window
    static QPointer<TfmMainForm> main;
    return main;
}

// The window's frame, with the frame Qt may not know yet.
QRect FrameRect(const QWidget& window) { return QRect(core::FramePlace(window), core::FrameSize(window)); }

bool Free(const QRect& place, const QWidget* main, const QWidget* self)
{
    for (const QWidget* w : QApplication::topLevelWidgets())
        if (w != main && w != self && w->isVisible() && FrameRect(*w).intersects(place)) return false;
    return true;
}

// A window larger than the map goes beside the main window (right, left, below, above)
// where the screen has room, so that it covers none of the main window's read-outs.
std::optional<QPoint> PlaceBesideMainWindow(const QWidget* main, QSize size, const QWidget* self)
{
    const QScreen* screen = main->screen();
    if (!screen) return std::nullopt;
    const QRect room = screen->availableGeometry();
    const QRect frame = FrameRect(*main);
    const QRect places[] = {
        QRect(QPoint(frame.right() + 1 + kMargin, frame.top()), size),
        QRect(QPoint(frame.left() - kMargin - size.width(), frame.top()), size),
        QRect(QPoint(frame.left(), frame.bottom() + 1 + kMargin), size),
        QRect(QPoint(frame.left(), frame.top() - kMargin - size.height()), size),
    };
    for (const QRect& place : places)
        if (room.contains(place) && Free(place, main, self)) return place.topLeft();
    return std::nullopt;
}

// The frame's place beside the map for a window of that frame size; none while the main
// window does not show.
std::optional<QPoint> PlaceBesideMap(QSize size, const QWidget* self)
{
    const QPointer<TfmMainForm>& main = PlacementMain();
    if (!main || !main->isVisible() || size.isEmpty() || !main->ScrollBox1) return std::nullopt;
    const QWidget* map = main->ScrollBox1;
    const QRect area(map->mapToGlobal(QPoint(0, 0)), map->size());
    // The map's top right-hand corner, below the read-outs: where a window goes when no
    // place is free.
    const QPoint corner(std::max(area.left(), area.right() - kMargin - size.width() + 1), area.top() + kMargin);
    if (area.width() < size.width() + 2 * kMargin || area.height() < size.height() + 2 * kMargin) {
        if (const auto beside = PlaceBesideMainWindow(main, size, self)) return beside;
        return corner;
    }
    for (int right = area.right() - kMargin; right - size.width() >= area.left() + kMargin;
         right -= size.width() + kMargin)
        for (int y = area.top() + kMargin; y + size.height() <= area.bottom() - kMargin; y += kMargin * 2) {
            const QRect place(QPoint(right - size.width() + 1, y), size);
            if (Free(place, main, self)) return place.topLeft();
        }
    return corner;
}

// The frame's place moved as little as needed to lie wholly inside the screen.
QPoint OnScreen(const QWidget& form, QPoint place)
{
    const QScreen* screen = form.screen();
    if (!screen) return place;
    const QRect area = screen->availableGeometry();
    const QRect frame(place, core::FrameSize(form));
    if (frame.right() > area.right()) place.rx() -= frame.right() - area.right();
    if (frame.bottom() > area.bottom()) place.ry() -= frame.bottom() - area.bottom();
    place.rx() = std::max(place.x(), area.left());
    place.ry() = std::max(place.y(), area.top());
    return place;
}

// A window placed beside the map before the window manager framed the main window: the map's
// place on the screen was taken from where the main window's client area stood unframed (at
// the frame's corner, a title bar higher than it comes to stand), as happens at start-up on
// a busy machine. Once the main window wears its frame the window is placed beside the map
// again, unless it was moved meanwhile (a user's or the program's move stands); it is let be
// once it hides.
class BesideMapOnceMainFramed final : public QObject {
public:
    BesideMapOnceMainFramed(QWidget* form, QWidget* main, QPoint place)
        : QObject(form), form_(form), main_(main), place_(place)
    {
        form->installEventFilter(this);
        main->installEventFilter(this);
        // A main window framed where its unframed place already was needs no second place.
        QTimer::singleShot(kFramingWait, this, [this] { Stop(); });
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (done_) return false;
        if (watched == form_ && event->type() == QEvent::Hide) {
            Stop();
        } else if (watched == main_ && (event->type() == QEvent::Move || event->type() == QEvent::Paint) &&
                   core::HasDrawnFrame(*main_)) {
            // The frame can be known a turn before the main window's new place is: a place beside
            // the map that has not moved yet is waited for, not taken as final. While the window
            // manager frames this window its place reads off by up to its frame: only a place
            // further off is a move.
            const auto beside = PlaceBesideMap(core::FrameSize(*form_), form_);
            const QPoint off = core::FramePlace(*form_) - place_;
            const QSize frame = core::FrameSize(*form_) - form_->size();
            if (std::abs(off.x()) > frame.width() || std::abs(off.y()) > frame.height()) {
                Stop();
            } else if (beside && OnScreen(*form_, *beside) != place_) {
                core::MoveFrameTo(*form_, OnScreen(*form_, *beside));
                Stop();
            }
        }
        return false;
    }

private:
    void Stop()
    {
        if (done_) return;
        done_ = true;
        deleteLater();
    }

    QWidget* form_;
    QWidget* main_;
    QPoint place_;
    bool done_ = false;
};

// At the first show: controls left or above the window moved in and the window grown to
// hold them all; then placed (in the middle of the screen, at its own place, where it
// last closed, or beside the map) and pulled inside the screen. The place is the frame's,
// and the window goes there at once, before the window system frames it. At every hiding
// the frame's place is kept for the next window of that name.
class PlaceKeeper final : public QObject {
public:
    PlaceKeeper(QWidget* form, bool ruleGiven) : QObject(form), form_(form), ruleGiven_(ruleGiven)
    {
        form->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != form_) return false;
        switch (event->type()) {
        case QEvent::Show:
            if (delivering_) return false;
            // The window's own show handler runs first: it may move the window to the place
            // kept in its settings, or to the one the rule gives.
            delivering_ = true;
            QCoreApplication::sendEvent(form_, event);
            delivering_ = false;
            if (!shown_) {
                shown_ = true;
                PlaceAtFirstShow();
            } else if (TakeRulePlace(form_)) {
                // Shown again with no place of its own: where it was.
                PlaceWhereItClosed();
            }
            return true;
        case QEvent::Hide:
            if (shown_ && !form_->objectName().isEmpty()) ClosedPlaces()[FormKey(form_)] = core::FramePlace(*form_);
            return false;
        default:
            return false;
        }
    }

private:
    void PlaceAtFirstShow()
    {
        Fit();
        const bool ruleGiven = TakeRulePlace(form_) || ruleGiven_;
        if (OpensCentred(form_)) {
            core::CentreFrame(*form_);
            return;
        }
        QPoint place = core::FramePlace(*form_);
        bool besideMap = false;
        if (ruleGiven || !form_->testAttribute(Qt::WA_Moved)) {
            const auto closed = ClosedPlaces().find(FormKey(form_));
            if (closed != ClosedPlaces().end())
                place = closed->second;
            else if (const auto beside = PlaceBesideMap(core::FrameSize(*form_), form_))
                place = *beside, besideMap = true;
            else if (!form_->testAttribute(Qt::WA_Moved))
                return;  // the window system places it
        }
        place = OnScreen(*form_, place);
        core::MoveFrameTo(*form_, place);
        if (QWidget* main = PlacementMain(); besideMap && !core::HasDrawnFrame(*main))
            new BesideMapOnceMainFramed(form_, main, place);
    }

    // True when a window of this name closed before in this run: it is back there.
    bool PlaceWhereItClosed()
    {
        const auto closed = ClosedPlaces().find(FormKey(form_));
        if (closed == ClosedPlaces().end()) return false;
        core::MoveFrameTo(*form_, closed->second);
        return true;
    }

    void Fit()
    {
        QRect controls = form_->childrenRect();
        if (!form_->layout() && !controls.isNull() && (controls.left() < 0 || controls.top() < 0)) {
            const QPoint shift(controls.left() < 0 ? kMargin - controls.left() : 0,
                               controls.top() < 0 ? kMargin - controls.top() : 0);
            for (QWidget* child : form_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
                if (!child->isWindow()) child->move(child->pos() + shift);
            controls.translate(shift);
        }
        QSize need = form_->size();
        if (!controls.isNull()) need = need.expandedTo(QSize(controls.right() + 1, controls.bottom() + 1));
        if (form_->layout()) need = need.expandedTo(form_->minimumSizeHint());
        need = need.boundedTo(form_->maximumSize());
        if (need != form_->size()) form_->resize(need);
    }

    QWidget* form_;
    bool ruleGiven_;
    bool shown_ = false;
    bool delivering_ = false;
};

// The right-hand panel holds docked windows one under another without a layout: it is
// kept as high as the lowest of them, so the main window grows to show them all.
class DockedWindowsHeight final : public QObject {
public:
    explicit DockedWindowsHeight(QWidget* panel) : QObject(panel), panel_(panel) { panel->installEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::ChildAdded:
            if (watched == panel_)
                if (auto* child = static_cast<QChildEvent*>(event)->child(); child && child->isWidgetType())
                    child->installEventFilter(this);
            Update();
            break;
        case QEvent::ChildRemoved:
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
            if (watched != panel_ || event->type() == QEvent::ChildRemoved) Update();
            break;
        default:
            break;
        }
        return false;
    }

private:
    void Update()
    {
        int bottom = 0;
        for (const QWidget* docked : panel_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (!docked->isHidden() && !docked->isWindow()) bottom = std::max(bottom, docked->geometry().bottom() + 1);
        panel_->setMinimumHeight(bottom);
    }

    QWidget* panel_;
};

// The main window owns the program's windows: each becomes its tool window (kept above
// it) and, at its first show, at least as large as its controls need, inside the screen.
class MainWindowOwner final : public core::FormOwner {
public:
    QWidget* MainWindow() override { return PlacementMain(); }
    void Adopt(QWidget* form) override
    {
        QWidget* main = PlacementMain();
        if (!form || !form->isWindow() || form == main) return;
        const bool ruleGiven = TakeRulePlace(form);
        // Window managers keep a tool window (or a dialog) above its owner, never a plain one.
        Qt::WindowFlags flags = form->windowFlags();
        if (form->windowType() == Qt::Window) flags = (flags & ~Qt::WindowType_Mask) | Qt::Tool;
        QWidget* owner = form->parentWidget() ? form->parentWidget() : main;
        if (owner && (owner != form->parentWidget() || flags != form->windowFlags())) form->setParent(owner, flags);
        new PlaceKeeper(form, ruleGiven);
    }
};

MainWindowOwner& Owner()
{
    // No reset: an adapter made once, which keeps no values; the seams that reach it are emptied
    static MainWindowOwner owner;
    return owner;
}

}  // namespace

void InstallFormPlacement(TfmMainForm& main)
{
    ClosedPlaces().clear();
    RulePlaces().clear();
    PlacementMain() = &main;
    platform::SetHelpWindowOwner(&main);
    core::InstallFormOwner(&Owner());
    core::SetFormPlacementRule([](int width, int height, int& left, int& top) {
        if (const auto place = PlaceBesideMap(QSize(width, height), nullptr)) {
            left = place->x();
            top = place->y();
        }
        RulePlaces().emplace_back(left, top);
        return true;
    });
    QObject::connect(&main, &QObject::destroyed, [] {
        core::SetFormPlacementRule(nullptr);
        core::InstallFormOwner(nullptr);
    });
    if (main.RightPanel) new DockedWindowsHeight(main.RightPanel);
}

}  // namespace app
