// Night-vision colours through the application palette.
#include "mapview/ui/night_vision_palette.h"

#include <QApplication>
#include <QPalette>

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

}  // namespace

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
