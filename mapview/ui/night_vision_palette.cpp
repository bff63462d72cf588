// Night-vision colours through the application palette.
#include "mapview/ui/night_vision_palette.h"

#include "images/colour_mode.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QToolButton>
#include <QWidget>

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

}  // namespace

void ApplyColourModeToControls()
{
    const bool active = ColourModeActive();
    images::ColourMode mode = CurrentColourMode();
    mode.intensity = WindowIntensity(mode.intensity);
    for (QWidget* widget : QApplication::allWidgets()) {
        // A style sheet freezes the palette the widget was polished with.
        if (!widget->styleSheet().isEmpty()) widget->setStyleSheet(widget->styleSheet());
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

}  // namespace mapview
