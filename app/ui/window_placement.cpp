// Ownership, first size and default place of the program's windows.
#include "app/ui/window_placement.h"

#include "app/ui/main_form.h"
#include "mapview/ui/map_scroll_box.h"
#include "core/settings_store.h"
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
#include <QWindow>

#include <algorithm>
#include <optional>
#include <vector>

namespace app {

namespace {

constexpr int kMargin = 8;

// Places given to windows that had no saved place, so that two windows opened together
// do not land on one another.
std::vector<QRect>& GivenPlaces()
{
    static std::vector<QRect> given;
    return given;
}

// The default places left to windows made before the main window showed (the map's place
// was not known then): they are placed beside the map when they first show.
std::vector<QRect>& DeferredPlaces()
{
    static std::vector<QRect> deferred;
    return deferred;
}

const platform::StateReset windowPlacementReset{"app/ui/window_placement", [] {
    GivenPlaces().clear();
    DeferredPlaces().clear();
}};

// True (and forgotten) when a place in the list has this top-left corner.
bool ForgetPlace(std::vector<QRect>& places, QPoint topLeft)
{
    const auto it = std::find_if(places.begin(), places.end(), [topLeft](const QRect& r) { return r.topLeft() == topLeft; });
    if (it == places.end()) return false;
    places.erase(it);
    return true;
}

bool Free(const QRect& place, const QWidget* main, const QWidget* self)
{
    for (const QRect& given : GivenPlaces())
        if (given.intersects(place)) return false;
    for (const QWidget* w : QApplication::topLevelWidgets())
        if (w != main && w != self && w->isVisible() && w->frameGeometry().intersects(place)) return false;
    return true;
}

QPointer<TfmMainForm>& PlacementMain()
{
    static QPointer<TfmMainForm> main;
    return main;
}

// A window larger than the map goes beside the main window (right, left, below, above)
// where the screen has room, so that it covers none of the main window's read-outs.
bool PlaceBesideMainWindow(const QWidget* main, int width, int height, int& left, int& top, const QWidget* self)
{
    const QScreen* screen = main->screen();
    if (!screen) return false;
    const QRect room = screen->availableGeometry();
    const QRect frame = main->frameGeometry();
    const QRect places[] = {
        QRect(frame.right() + 1 + kMargin, frame.top(), width, height),
        QRect(frame.left() - kMargin - width, frame.top(), width, height),
        QRect(frame.left(), frame.bottom() + 1 + kMargin, width, height),
        QRect(frame.left(), frame.top() - kMargin - height, width, height),
    };
    for (const QRect& place : places) {
        if (!room.contains(place) || !Free(place, main, self)) continue;
        GivenPlaces().push_back(place);
        left = place.left();
        top = place.top();
        return true;
    }
    return false;
}

bool PlaceBesideMap(int width, int height, int& left, int& top, const QWidget* self = nullptr)
{
    const QPointer<TfmMainForm>& main = PlacementMain();
    if (!main || !main->isVisible() || width <= 0 || height <= 0) return false;
    const QWidget* map = main->ScrollBox1;
    if (!map) return false;
    const QRect area(map->mapToGlobal(QPoint(0, 0)), map->size());
    if (area.width() < width + 2 * kMargin || area.height() < height + 2 * kMargin)
        return PlaceBesideMainWindow(main, width, height, left, top, self);
    for (int right = area.right() - kMargin; right - width >= area.left() + kMargin; right -= width + kMargin)
        for (int y = area.top() + kMargin; y + height <= area.bottom() - kMargin; y += kMargin * 2) {
            const QRect place(right - width + 1, y, width, height);
            if (!Free(place, main, self)) continue;
            GivenPlaces().push_back(place);
            left = place.left();
            top = place.top();
            return true;
        }
    // The map is full: start again from its top right-hand corner.
    GivenPlaces().clear();
    left = area.right() - kMargin - width + 1;
    top = area.top() + kMargin;
    GivenPlaces().push_back(QRect(left, top, width, height));
    return true;
}

// At the first show: controls left or above the window moved in, the window grown to
// hold them all, placed beside the map unless it has a place of its own, and pulled
// inside the screen. The place is the frame's: it is checked again once the window is
// drawn and its frame is known.
class FirstShowFit final : public QObject {
public:
    explicit FirstShowFit(QWidget* form) : QObject(form), form_(form) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != form_) return false;
        if (event->type() == QEvent::Show && !place_) {
            Fit();
            if (!form_->testAttribute(Qt::WA_Moved)) {
                deleteLater();
                return false;
            }
            place_ = form_->pos();
            // A resize or move while the frame is not known yet puts the client area where
            // the frame belongs (the window creeping up by its title bar at every opening):
            // the place is said to be the frame's once more.
            if (QWindow* handle = form_->windowHandle()) handle->setFramePosition(*place_);
        } else if (event->type() == QEvent::Paint && place_) {
            QTimer::singleShot(0, this, [this, place = *place_] {
                if (form_->frameGeometry().topLeft() != place) form_->move(place);
                deleteLater();
            });
            place_.reset();
        }
        return false;
    }

private:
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
        // A window that was given a place before its size was known, or none at all.
        const bool givenPlace = ForgetPlace(GivenPlaces(), form_->pos()) || ForgetPlace(DeferredPlaces(), form_->pos());
        if (givenPlace || !form_->testAttribute(Qt::WA_Moved)) {
            int left = 0, top = 0;
            if (PlaceBesideMap(form_->frameGeometry().width(), form_->frameGeometry().height(), left, top, form_))
                form_->move(left, top);
        }
        if (const QScreen* screen = form_->screen()) {
            const QRect area = screen->availableGeometry();
            const QRect frame = form_->frameGeometry();
            QPoint at = form_->pos();
            if (frame.right() > area.right()) at.rx() -= frame.right() - area.right();
            if (frame.bottom() > area.bottom()) at.ry() -= frame.bottom() - area.bottom();
            at.rx() = std::max(at.x(), area.left());
            at.ry() = std::max(at.y(), area.top());
            if (at != form_->pos()) form_->move(at);
        }
    }

    QWidget* form_;
    std::optional<QPoint> place_;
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
        // Window managers keep a tool window (or a dialog) above its owner, never a plain one.
        Qt::WindowFlags flags = form->windowFlags();
        if (form->windowType() == Qt::Window) flags = (flags & ~Qt::WindowType_Mask) | Qt::Tool;
        QWidget* owner = form->parentWidget() ? form->parentWidget() : main;
        if (owner && (owner != form->parentWidget() || flags != form->windowFlags())) form->setParent(owner, flags);
        form->installEventFilter(new FirstShowFit(form));
    }
};

MainWindowOwner& Owner()
{
    static MainWindowOwner owner;
    return owner;
}

}  // namespace

void InstallFormPlacement(TfmMainForm& main)
{
    GivenPlaces().clear();
    DeferredPlaces().clear();
    PlacementMain() = &main;
    platform::SetHelpWindowOwner(&main);
    core::InstallFormOwner(&Owner());
    core::SetFormPlacementRule([](int width, int height, int& left, int& top) {
        if (const QPointer<TfmMainForm>& m = PlacementMain(); m && !m->isVisible()) {
            DeferredPlaces().emplace_back(left, top, width, height);
            return true;
        }
        return PlaceBesideMap(width, height, left, top);
    });
    QObject::connect(&main, &QObject::destroyed, [] {
        core::SetFormPlacementRule(nullptr);
        core::InstallFormOwner(nullptr);
    });
    if (main.RightPanel) new DockedWindowsHeight(main.RightPanel);
}

}  // namespace app
