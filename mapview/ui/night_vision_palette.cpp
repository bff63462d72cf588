// Night-vision colours through the application palette.
#include "mapview/ui/night_vision_palette.h"

#include "core/ui/form_registry.h"
#include "images/colour_mode.h"
#include "mapview/ui/map_frame.h"
#include "mapview/ui/map_pane.h"
#include "platform/state_reset.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QRegularExpression>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QWidget>

#include <memory>
#include <optional>

namespace mapview {

namespace {

// Which palette role each window colour slot stands for (slot numbers as the system
// colour indices: 4 menu, 5 window, 7 menu text, 8 window text, 13 highlight ...).
struct SlotRole {
    int slot;
    QPalette::ColorRole role;
};
constexpr SlotRole kRoles[] = {
    {15, QPalette::Window},       {8, QPalette::WindowText},  {5, QPalette::Base},
    {12, QPalette::AlternateBase}, {8, QPalette::Text},        {15, QPalette::Button},
    {18, QPalette::ButtonText},   {13, QPalette::Highlight},  {14, QPalette::HighlightedText},
    {16, QPalette::Dark},         {16, QPalette::Mid},        {10, QPalette::Light},
    {4, QPalette::ToolTipBase},   {7, QPalette::ToolTipText}, {17, QPalette::PlaceholderText},
    {9, QPalette::BrightText},
};

std::optional<QPalette>& Original()
{
    // No reset: kept while night vision is on; night vision's own reset (mapview/night_vision) gives it back
    static std::optional<QPalette> original;
    return original;
}

SystemColours ColoursOf(const QPalette& palette)
{
    SystemColours colours{};
    for (const SlotRole& r : kRoles) {
        const QColor c = palette.color(QPalette::Active, r.role);
        colours[std::size_t(r.slot)] = {std::uint8_t(c.red()), std::uint8_t(c.green()), std::uint8_t(c.blue())};
    }
    return colours;
}

// The property that keeps an icon's own colours while a colour mode is in force.
constexpr char kOwnIcon[] = "trovimOwnIcon";

void RecolourImage(QImage& image, const images::ColourMode& mode)
{
    for (int y = 0; y < image.height(); ++y)
        images::ApplyColourModeToPixels(image.scanLine(y), image.width(), 4, mode);
}

QIcon Recoloured(const QIcon& icon, const images::ColourMode& mode)
{
    QIcon out;
    QList<QSize> sizes = icon.availableSizes();
    if (sizes.isEmpty()) sizes = {QSize(16, 16), QSize(24, 24), QSize(32, 32)};
    for (const QSize& size : sizes)
        for (QIcon::Mode m : {QIcon::Normal, QIcon::Disabled}) {
            QImage image = icon.pixmap(size, m).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
            RecolourImage(image, mode);
            out.addPixmap(QPixmap::fromImage(image), m);
        }
    return out;
}

// Sets the icon of a button or action from its own one in the mode (nothing to keep
// when there is no mode and none was kept).
template <class Control>
void RecolourIcon(Control& control, const images::ColourMode& mode, bool active)
{
    const QVariant kept = control.property(kOwnIcon);
    if (!active) {
        if (kept.isValid()) {
            control.setIcon(kept.template value<QIcon>());
            control.setProperty(kOwnIcon, QVariant());
        }
        return;
    }
    const QIcon own = kept.isValid() ? kept.template value<QIcon>() : control.icon();
    if (own.isNull()) return;
    if (!kept.isValid()) control.setProperty(kOwnIcon, own);
    control.setIcon(Recoloured(own, mode));
}

QColor InMode(const QColor& colour, const images::ColourMode& mode)
{
    std::uint8_t pixel[4] = {std::uint8_t(colour.blue()), std::uint8_t(colour.green()), std::uint8_t(colour.red()),
                             std::uint8_t(colour.alpha())};
    images::ApplyColourModeToPixels(pixel, 1, 4, mode);
    return QColor(pixel[2], pixel[1], pixel[0], colour.alpha());
}

// The window colours dim half as much as the map.
images::ColourMode WindowColourMode()
{
    images::ColourMode mode = CurrentColourMode();
    mode.intensity = WindowIntensity(mode.intensity);
    return mode;
}

// The sheet with every colour it names (#hex or a colour name) in the mode.
QString RecolouredSheet(const QString& sheet, const images::ColourMode& mode)
{
    static const QRegularExpression token(QStringLiteral(R"(#[0-9A-Fa-f]{3,8}\b|\b[A-Za-z]+\b)"));
    QString out;
    qsizetype from = 0;
    for (auto it = token.globalMatch(sheet); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        const QString name = match.captured();
        if (name.compare(QLatin1String("transparent"), Qt::CaseInsensitive) == 0 || !QColor::isValidColorName(name))
            continue;
        out += sheet.mid(from, match.capturedStart() - from) + InMode(QColor::fromString(name), mode).name();
        from = match.capturedEnd();
    }
    return out + sheet.mid(from);
}

// The widget's own sheet is kept while the recoloured one shows; a sheet the program set
// since (it differs from the one shown) is the widget's own from then on.
constexpr char kOwnSheet[] = "trovimOwnStyleSheet";
constexpr char kShownSheet[] = "trovimShownStyleSheet";

void RecolourSheet(QWidget& widget, bool active)
{
    const QVariant own = widget.property(kOwnSheet);
    const bool shownIsOurs = own.isValid() && widget.styleSheet() == widget.property(kShownSheet).toString();
    if (!active) {
        // Set again even when unchanged: a style sheet freezes the palette the widget was
        // polished with.
        const QString sheet = shownIsOurs ? own.toString() : widget.styleSheet();
        widget.setProperty(kOwnSheet, QVariant());
        widget.setProperty(kShownSheet, QVariant());
        if (!sheet.isEmpty() || shownIsOurs) widget.setStyleSheet(sheet);
        return;
    }
    const QString sheet = shownIsOurs ? own.toString() : widget.styleSheet();
    if (sheet.isEmpty() && !own.isValid()) return;
    widget.setProperty(kOwnSheet, sheet);
    const QString shown = RecolouredSheet(sheet, WindowColourMode());
    widget.setProperty(kShownSheet, shown);
    widget.setStyleSheet(shown);
}

// The pictures of list items (swatches, ticks, symbols) follow the mode as the icons of
// buttons do; without a mode the item is drawn as the plain delegate draws it.
class ColourModeItemDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        if (!ColourModeActive() || option->icon.isNull()) return;
        QImage image = option->icon.pixmap(option->decorationSize).toImage().convertToFormat(
            QImage::Format_ARGB32_Premultiplied);
        RecolourImage(image, WindowColourMode());
        option->icon = QIcon(QPixmap::fromImage(image));
    }
};

// A view with the plain delegate gets the one above (views with a delegate of their own
// keep it).
void TakeItemView(QWidget& widget)
{
    auto* view = qobject_cast<QAbstractItemView*>(&widget);
    if (view && view->itemDelegate() && view->itemDelegate()->metaObject() == &QStyledItemDelegate::staticMetaObject)
        view->setItemDelegate(new ColourModeItemDelegate(view));
}

// While a mode is in force, a sheet set by the program takes the mode as it comes, and so
// do the lists of windows opened meanwhile.
class SheetWatch final : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if ((event->type() == QEvent::StyleChange || event->type() == QEvent::Polish) && watched->isWidgetType()) {
            auto* widget = static_cast<QWidget*>(watched);
            if (event->type() == QEvent::Polish) TakeItemView(*widget);
            const bool hasSheet = !widget->styleSheet().isEmpty() || widget->property(kOwnSheet).isValid();
            if (hasSheet && widget->styleSheet() != widget->property(kShownSheet).toString())
                RecolourSheet(*widget, true);
        }
        return false;
    }
};

SheetWatch& TheSheetWatch()
{
    // No reset: watches the style sheets set while night vision is on; keeps no values
    static SheetWatch watch;
    return watch;
}
// Night vision is off after a reset, so its watch stops too: it would otherwise go on
// rewriting the sheets of windows made afterwards.
const platform::StateReset sheetWatchReset{"mapview/ui/night_vision_palette", [] {
    if (qApp) qApp->removeEventFilter(&TheSheetWatch());
}};

}  // namespace

QColor MapColourInMode(const QColor& colour)
{
    return ColourModeActive() ? InMode(colour, CurrentColourMode()) : colour;
}

void ApplyColourModeToControls()
{
    const bool active = ColourModeActive();
    const images::ColourMode mode = WindowColourMode();
    if (active)
        qApp->installEventFilter(&TheSheetWatch());
    else
        qApp->removeEventFilter(&TheSheetWatch());
    for (QWidget* widget : QApplication::allWidgets()) {
        RecolourSheet(*widget, active);
        TakeItemView(*widget);
        if (auto* view = qobject_cast<QAbstractItemView*>(widget)) view->viewport()->update();
        for (QAction* action : widget->actions()) RecolourIcon(*action, mode, active);
        // A tool button of an action shows the action's icon, recoloured with the action.
        auto* tool = qobject_cast<QToolButton*>(widget);
        if (auto* button = qobject_cast<QAbstractButton*>(widget); button && !(tool && tool->defaultAction()))
            RecolourIcon(*button, mode, active);
    }
}

void PaintInColourMode(QWidget& widget, const std::function<void(QPainter&)>& draw)
{
    QPainter out(&widget);
    if (!ColourModeActive()) {
        draw(out);
        return;
    }
    const qreal ratio = widget.devicePixelRatioF();
    QImage layer(widget.size() * ratio, QImage::Format_ARGB32_Premultiplied);
    layer.setDevicePixelRatio(ratio);
    layer.fill(Qt::transparent);
    {
        QPainter painter(&layer);
        draw(painter);
    }
    RecolourImage(layer, CurrentColourMode());
    out.drawImage(QPoint(0, 0), layer);
}

SystemColours CurrentApplicationColours() { return ColoursOf(QApplication::palette()); }

void ApplyApplicationColours(const SystemColours& colours)
{
    if (!Original())
        Original() = QApplication::palette();
    // Back at the normal colours (intensity 100 % without night vision): the palette as it
    // was, with its own disabled colours, not the active ones everywhere.
    if (colours == ColoursOf(*Original())) {
        QApplication::setPalette(*Original());
        return;
    }
    QPalette palette = *Original();
    for (const SlotRole& r : kRoles) {
        const images::Rgb c = colours[std::size_t(r.slot)];
        palette.setColor(QPalette::All, r.role, QColor(c.r, c.g, c.b));
    }
    const images::Rgb grey = colours[17];
    palette.setColor(QPalette::Disabled, QPalette::Text, QColor(grey.r, grey.g, grey.b));
    palette.setColor(QPalette::Disabled, QPalette::WindowText, QColor(grey.r, grey.g, grey.b));
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(grey.r, grey.g, grey.b));
    QApplication::setPalette(palette);
}

void RestoreApplicationColours()
{
    if (Original())
        QApplication::setPalette(*Original());
}

namespace {

// The window side of night vision: this program's palette and the map's redraw.
class PaneNightVisionHost final : public NightVisionHost {
public:
    explicit PaneNightVisionHost(MapPane& pane) : pane_(pane) {}
    SystemColours GetSystemColours() override { return CurrentApplicationColours(); }
    void SetSystemColours(const SystemColours& colours) override { ApplyApplicationColours(colours); }
    void RestoreSystemColours() override { RestoreApplicationColours(); }
    // The overview recolours its thumbnail at paint time: no table of its own to change.
    images::Bitmap* OverviewImage() override { return nullptr; }
    void ReloadOverviewImage() override {}
    // The map's layers repaint in the mode now in force, and the controls take it.
    void RefreshMapFromReader() override
    {
        pane_.ForgetPaintKey();
        for (QWidget* layer : {pane_.Frame().map1, pane_.Frame().map2a, pane_.Frame().Map3})
            if (layer) layer->update();
        ApplyColourModeToControls();
    }
    void CheckIntensityItem(int percent) override
    {
        for (auto [item, value] : {std::pair{"Normal1", 100}, {"N751", 75}, {"N501", 50}, {"N251", 25}})
            core::SetMainWindowItemChecked(item, value == percent);
    }

private:
    MapPane& pane_;
};

}  // namespace

void InstallPaneNightVision(MapPane& pane)
{
    // No reset: an adapter made once, which keeps no values; the seams that reach it are emptied
    static std::unique_ptr<PaneNightVisionHost> host;
    host = std::make_unique<PaneNightVisionHost>(pane);
    InstallNightVisionHost(host.get());
    QObject::connect(&pane, &QObject::destroyed, [] { InstallNightVisionHost(nullptr); });
}

}  // namespace mapview
