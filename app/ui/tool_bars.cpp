// Main tool bar, position bar with the file panel, and the user tool bar.
#include "app/ui/tool_bars.h"

#include "core/globals.h"
#include "core/key_commands.h"
#include "core/menu_tables.h"
#include "core/settings_store.h"
#include "core/ui/shapes.h"
#include "geodesy/position_text.h"
#include "app/ui/main_form.h"
#include "app/ui/tool_glyphs.h"
#include "platform/profile_file.h"
#include "platform/ui/qt_text.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>
#include <map>

namespace app {

namespace {

// Builds the window's three tool bars from the tables and settings in core and wires their buttons
// to the form. BuildMainToolbar and BuildPositionBar fill the fixed rows; BuildUserToolbar creates
// the configurable buttons and hands over to LayoutUserToolbar, which docks the bar and places
// them. The form holds the shared state: the bars, the control list and the settings in use. The
// main and position bars should stand before the user bar is laid out, because its place and its
// space are taken from them.
QString ToolBarsText(const char* s) { return platform::ToQString(core::ResourceString(s)); }

// The object name doubles as the key for the picture. Without a picture the button keeps Qt's
// default style; with one, an empty caption gives the icon alone and any other caption goes under
// the icon.
QToolButton* MakeButton(QWidget* parent, const char* name, const QString& caption, const QString& hint)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(caption);
    b->setToolTip(hint);
    b->setAutoRaise(true);
    b->setIcon(ToolGlyph(name));
    if (!b->icon().isNull())
        b->setToolButtonStyle(caption.isEmpty() ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextUnderIcon);
    return b;
}

QFrame* Divider(QWidget* parent, const char* name)
{
    auto* line = new core::TdpnToolbarDivider(parent);
    line->setObjectName(name);
    return line;
}

// A read-out at least `width` pixels wide and wide enough for each text of `widest` in
// its own font (this system's fonts are wider than the original's).
QLabel* PositionField(QWidget* parent, const char* name, int width, const QStringList& widest = {})
{
    auto* label = new QLabel("---", parent);
    label->setObjectName(name);
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    label->setAlignment(Qt::AlignCenter);
    // Room for the frame and margin on both sides plus 6 pixels of air. With a frame 1 wide and no
    // margin this is 8, so a text 100 pixels wide raises a requested width of 91 to 108.
    const int frame = 2 * label->frameWidth() + 2 * label->margin() + 6;
    for (const QString& text : widest) width = std::max(width, label->fontMetrics().horizontalAdvance(text) + frame);
    label->setFixedWidth(width);
    return label;
}

// The longest latitude or longitude read-outs of each position format (degrees, degrees
// and minutes, degrees minutes and seconds), as the read-out's own formatter writes them.
QStringList WidestPositionTexts(bool latitude)
{
    // The formatters take no format argument; the format is set in the shared map session for each
    // sample, so the user's own choice is kept here and put back after the loop.
    const std::string kept = core::TheMapSession().LatLonFormat;
    QStringList texts;
    for (const char* format : {"d", "dm", "dms"}) {
        core::TheMapSession().LatLonFormat = format;
        texts << platform::ToQString(latitude ? geodesy::FormatLatitudeText(-88.888888)
                                              : geodesy::FormatLongitudeText(-178.888888));
    }
    core::TheMapSession().LatLonFormat = kept;
    return texts;
}

}  // namespace

QIcon GlyphIcon(int list, int index)
{
    if (index < 0) return {};
    if (QIcon icon = ToolGlyph(CommandGlyphName(list, index)); !icon.isNull()) return icon;
    // A picture without a drawing of its own: a tinted tile with the glyph's number.
    QPixmap pixmap(17, 17);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    // Steps of 37 degrees keep neighbouring glyphs apart in hue, and list 2 is turned half way
    // round the colour circle. Index 20 gives hue 740 % 360 = 20 in another list and 920 % 360 =
    // 200 in list 2.
    const QColor tint = QColor::fromHsv((index * 37 + (list == 2 ? 180 : 0)) % 360, 140, 200);
    p.setBrush(tint);
    p.setPen(tint.darker());
    p.drawRoundedRect(1, 1, 15, 15, 3, 3);
    QFont f = p.font();
    f.setPixelSize(8);
    p.setFont(f);
    p.setPen(Qt::black);
    p.drawText(QRect(0, 0, 17, 17), Qt::AlignCenter, QString::number(index));
    return QIcon(pixmap);
}

// Goes through the button table twice: first to measure the grid of each place, then to create the
// controls at sizes that fit it. The entries of one place must be adjacent in the table, because a
// change of place starts a new column. The form's dpnPanel1, ZoomCombo, LoadMenu and SaveMenu must
// already exist.
void BuildMainToolbar(TfmMainForm& form)
{
    QToolBar* bar = form.dpnPanel1;
    bar->setMovable(false);
    bar->setIconSize(QSize(36, 36));
    constexpr int kBarHeight = 42;
    int lastPlace = 0;
    auto addDividers = [&](int afterPlace) {
        for (const core::ToolDividerDef& d : core::MainToolbarDividers()) {
            if (d.afterPlace != afterPlace) continue;
            QFrame* line = Divider(bar, d.name);
            QAction* a = bar->addWidget(line);
            a->setObjectName(QString(d.name) + "_action");
            // In a QToolBar the action governs whether an added widget shows, so hiding the line
            // alone would not last.
            if (d.tag23) line->setVisible(false), a->setVisible(false);
        }
    };
    // Each place is one column; crowded places stack half-height buttons in a grid.
    struct Cell {
        const char* name;
        int row, col, colSpan;
    };
    static constexpr Cell kCells[] = {
        {"bTrackPoint", 0, 0, 2}, {"bGPScenter2", 1, 0, 1}, {"bCreatePoint", 1, 1, 1}, {"bWpList", 0, 0, 1},
        {"bWpDistance", 1, 0, 1}, {"bLine", 0, 1, 1},      {"bDistanceDisplay", 1, 1, 1}, {"ZoomCombo", 0, 0, 2},
        {"bZoomUp", 1, 0, 1},     {"bZoomDown", 1, 1, 1},  {"bNorth", 0, 1, 1},     {"bWest", 1, 0, 1},
        {"bCenter", 1, 1, 1},     {"bEast", 1, 2, 1},      {"bSouth", 2, 1, 1},     {"bMapFindCurDir", 2, 2, 1},
    };
    // A button missing from kCells goes to column 0, in the row of its position within its place:
    // the third such entry gets row 2. Listed buttons ignore that position.
    auto cellOf = [&](const core::ToolButtonDef& def, int indexInPlace) {
        Cell cell{def.name, indexInPlace, 0, 1};
        for (const Cell& c : kCells)
            if (std::string(c.name) == def.name) cell = c;
        return cell;
    };
    // Rows and columns of each place, so that stacked buttons share the bar's height.
    struct Shape {
        int rows = 1, cols = 1;
        bool combo = false;
    };
    // Sizes depend on the whole place, so its rows and columns must be known before its first
    // button is made.
    std::map<int, Shape> shapes;
    {
        std::map<int, int> counts;
        for (const core::ToolButtonDef& def : core::MainToolbarTable()) {
            const Cell cell = cellOf(def, counts[def.place]++);
            Shape& shape = shapes[def.place];
            shape.rows = std::max(shape.rows, cell.row + 1);
            shape.cols = std::max(shape.cols, cell.col + cell.colSpan);
            shape.combo = shape.combo || def.kind == core::ToolKind::Combo;
        }
    }
    QWidget* column = nullptr;
    QGridLayout* grid = nullptr;
    int indexInPlace = 0;
    for (const core::ToolButtonDef& def : core::MainToolbarTable()) {
        // Entries of place 0 each get a column of their own, hidden through its action, so that
        // one can be shown without the others. Dividers are added when a numbered place ends,
        // hence the test of lastPlace before it is overwritten.
        if (def.place != lastPlace || def.place == 0) {
            if (lastPlace > 0) addDividers(lastPlace);
            lastPlace = def.place;
            column = new QWidget(bar);
            column->setObjectName(QString("place%1").arg(def.place));
            grid = new QGridLayout(column);
            grid->setContentsMargins(0, 0, 0, 0);
            grid->setSpacing(0);
            indexInPlace = 0;
            QAction* a = bar->addWidget(column);
            a->setObjectName(QString("place_%1").arg(def.name));
            if (def.place == 0) a->setVisible(false);
        }
        QWidget* control = nullptr;
        if (def.kind == core::ToolKind::Combo) {
            control = form.ZoomCombo;
            control->setParent(column);
            control->setToolTip(ToolBarsText(def.hint));
        } else {
            QToolButton* b = MakeButton(column, def.name, ToolBarsText(def.caption), ToolBarsText(def.hint));
            b->setProperty("handler", QString(def.handler));
            b->setCheckable(def.kind == core::ToolKind::Toggle || def.kind == core::ToolKind::ClickTool);
            b->setChecked(def.downAtStart);
            if (def.kind == core::ToolKind::ClickTool) b->setProperty("clickTool", true);
            // A drop-down opens its menu by itself, so it gets no click connection; a hidden
            // button gets none either.
            if (def.kind == core::ToolKind::DropDown) {
                b->setPopupMode(QToolButton::InstantPopup);
                b->setMenu(std::string(def.name) == "bLoad" ? form.LoadMenu : form.SaveMenu);
            } else if (def.kind != core::ToolKind::Hidden) {
                QObject::connect(b, &QToolButton::clicked, &form, [&form, b] { form.RunToolButton(b); });
            }
            if (def.kind == core::ToolKind::ClickTool)
                QObject::connect(b, &QToolButton::toggled, &form, [&form, b](bool down) {
                    if (down) form.ReleaseOtherClickTools(b);
                });
            control = b;
        }
        if (def.tag23) {
            control->setVisible(false);
            form.SetControlTag(def.name, 23);
        }
        const Cell cell = cellOf(def, indexInPlace);
        const Shape shape = def.place == 0 ? Shape{} : shapes[def.place];
        const int height = kBarHeight / shape.rows;
        // Two rows give height 21 and three give 14. A lone button is 42 wide, a single stacked
        // column 30, and several columns are square, except beside the combo, where a column is 26
        // and ZoomCombo, spanning two, gets 52.
        const int width = shape.rows == 1 ? kBarHeight : shape.combo ? 26 : shape.cols == 1 ? 30 : height;
        if (auto* b = qobject_cast<QToolButton*>(control)) {
            const bool captioned = !b->text().isEmpty();
            // Icons without a caption leave 4 pixels of the height free but never fall below 12:
            // heights 42, 21 and 14 give 38, 17 and 12.
            b->setIconSize(QSize(1, 1) * (captioned ? 20 : std::max(12, height - 4)));
            b->setFixedHeight(height);
            if (captioned && shape.rows == 1)
                b->setMinimumWidth(width);
            else
                b->setFixedWidth(width * cell.colSpan);
        } else {
            control->setFixedSize(width * cell.colSpan, height);
        }
        grid->addWidget(control, cell.row, cell.col, 1, cell.colSpan);
        ++indexInPlace;
    }
    // The loop adds dividers when the next place begins, so those of the last place are still due.
    addDividers(lastPlace);
    // bShowBar stands alone in the hidden bar's place (see bHideBarClick).
}

// Shows or hides one entry by way of the action of its column. A column shared with other controls
// is left alone, since hiding it would take them along. While the settings keep the tool bar
// hidden, a request to show still hides the entry.
void SetMainToolbarEntryVisible(TfmMainForm& form, QWidget* control, bool visible)
{
    QToolBar* bar = form.dpnPanel1;
    if (!bar || !control) return;
    QWidget* holder = control->parentWidget() == bar ? control : control->parentWidget();
    if (!holder || holder->parentWidget() != bar) return;
    if (holder != control && (!holder->layout() || holder->layout()->count() != 1)) return;
    for (QAction* a : bar->actions())
        if (bar->widgetForAction(a) == holder) a->setVisible(visible && core::TheSettings().ToolbarVisible);
}

void BuildPositionBar(TfmMainForm& form)
{
    auto* holder = new QToolBar("Panel1", &form);
    holder->setObjectName("Panel1Bar");
    holder->setMovable(false);
    // The break must come before the bar is added, or the bar would join the row above.
    form.addToolBarBreak();
    form.addToolBar(Qt::TopToolBarArea, holder);
    auto* panel = new QWidget(holder);
    panel->setObjectName("Panel1");
    panel->setFixedHeight(22);
    auto* layout = new QHBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    layout->addWidget(PositionField(panel, "LatDegPanel", 91, WidestPositionTexts(true)));
    layout->addWidget(PositionField(panel, "LongDegPanel", 90, WidestPositionTexts(false)));
    layout->addWidget(PositionField(panel, "UTMpanel", 170));
    QLabel* datum = PositionField(panel, "DatumPanel", 44);
    datum->setStyleSheet("color: navy");
    layout->addWidget(datum);
    layout->addStretch(1);

    auto* files = new QWidget(panel);
    files->setObjectName("FilePanel");
    files->setMinimumWidth(273);
    QFont bold = files->font();
    bold.setBold(true);
    files->setFont(bold);
    auto* fileLayout = new QHBoxLayout(files);
    fileLayout->setContentsMargins(0, 0, 0, 0);
    fileLayout->setSpacing(0);
    for (const core::FilePanelButtonDef& def : core::FilePanelTable()) {
        QToolButton* b = MakeButton(files, def.name, ToolBarsText(def.caption), ToolBarsText(def.hint));
        b->setFixedHeight(17);
        b->setProperty("handler", QString(def.handler));
        b->setIconSize(QSize(15, 15));
        b->setStyleSheet("color: gray");
        QObject::connect(b, &QToolButton::clicked, &form, [&form, b] { form.RunToolButton(b); });
        fileLayout->addWidget(b);
    }
    layout->addWidget(files);
    holder->addWidget(panel);
    // LayoutUserToolbar subtracts this panel's height and docks the user bar in front of this
    // holder.
    form.Panel1 = panel;
    form.Panel1Bar = holder;
}

// Can be run again after the settings change: the controls of the previous build are deleted,
// except bCustToolbar, which the form keeps and which is used again.
void BuildUserToolbar(TfmMainForm& form)
{
    QWidget* bar = form.toolbar1;
    for (QWidget* control : form.UserToolbarControls)
        if (control != form.bCustToolbar) delete control;
    form.UserToolbarControls.clear();

    core::UserToolbarSettings settings;
    try {
        settings = core::ReadUserToolbarSettings(platform::ProfileDocument::Load(core::SettingsFilePath()));
    } catch (const std::exception&) {
        // The bar is built from what could be read.
        settings.Entries = {core::FindKeyCommand(40)};
    }
    form.UserToolbarSettingsInUse = settings;
    core::TheSettings().UserToolbarPosition = settings.Position;
    core::TheSettings().UserToolbarFlow = settings.Flow;
    form.tbLine->hide();
    form.bCustToolbar->hide();
    int slot = 0;
    for (int entry : settings.Entries) {
        // Separators count as well, so the names follow the position in the settings: a button
        // after one button and one separator is s3.
        ++slot;
        const core::TKeyCommandRec& rec = core::KeyCommandTable[entry];
        if (entry == 1) {
            auto* line = new QFrame(bar);
            line->setObjectName(QString("s%1").arg(slot));
            const bool across = settings.Position == "Top" || settings.Position == "Bottom";
            line->setFrameShape(across ? QFrame::VLine : QFrame::HLine);
            line->setFixedSize(across ? 2 : 23, across ? 21 : 2);
            line->show();
            // The list needs one control per entry, separators included and in order, because the
            // layout is matched to it by index.
            form.UserToolbarControls.push_back(line);
            continue;
        }
        QToolButton* b = entry == core::FindKeyCommand(40) ? form.bCustToolbar : new QToolButton(bar);
        if (b != form.bCustToolbar) b->setObjectName(QString("s%1").arg(slot));
        b->setFixedSize(23, 21);
        b->setAutoRaise(settings.Flat);
        b->setProperty("keyCode", rec.Code);
        b->setToolTip(platform::ToQString(core::KeyCommandHint(rec.Name)));
        b->setIcon(GlyphIcon(rec.ImageList, rec.Glyph));
        // bCustToolbar survives a rebuild; without this its earlier connections would stay and one
        // click would run the command several times.
        b->disconnect();
        QObject::connect(b, &QToolButton::clicked, &form, [&form, b] { form.UserToolbarButtonClick(b); });
        b->show();
        form.UserToolbarControls.push_back(b);
    }
    LayoutUserToolbar(form);
}

// Docks the bar on the side chosen in the settings, then applies the places computed by the
// overload that takes the settings and a limit. It creates no controls, so it can be repeated
// whenever the available space changes.
void LayoutUserToolbar(TfmMainForm& form)
{
    const core::UserToolbarSettings& s = form.UserToolbarSettingsInUse;
    const bool across = s.Position == "Top" || s.Position == "Bottom";
    Qt::ToolBarArea area = Qt::TopToolBarArea;
    if (s.Position == "Bottom") area = Qt::BottomToolBarArea;
    if (s.Position == "Left") area = Qt::LeftToolBarArea;
    if (s.Position == "Right") area = Qt::RightToolBarArea;
    if (form.toolBarArea(form.toolbar1Bar) != area) {
        form.removeToolBar(form.toolbar1Bar);
        if (area == Qt::TopToolBarArea && form.Panel1Bar) {
            // Back at the top: a row of its own between the main tool bar and the position bar.
            form.insertToolBar(form.Panel1Bar, form.toolbar1Bar);
            // A break is inserted only where none stands yet, so repeated moves do not pile them
            // up.
            if (!form.toolBarBreak(form.toolbar1Bar)) form.insertToolBarBreak(form.toolbar1Bar);
            if (!form.toolBarBreak(form.Panel1Bar)) form.insertToolBarBreak(form.Panel1Bar);
        } else {
            form.addToolBar(area, form.toolbar1Bar);
        }
        // removeToolBar also hides the bar, so its visibility is set again from the settings.
        form.toolbar1Bar->setVisible(core::TheSettings().UserToolbarVisible);
    }
    int limit = 0;
    if (across) {
        // Before the first layout the main bar may have no width yet; the form's width stands in
        // for it.
        limit = form.dpnPanel1->width() > 0 ? form.dpnPanel1->width() : form.width();
    } else {
        // What the other bars leave of the height: a form 600 high with bars of 42, 22 and 19
        // leaves 517.
        limit = form.height() - form.dpnPanel1->height() - (form.Panel1 ? form.Panel1->height() : 0)
                - (form.StatusBar ? form.StatusBar->height() : 0);
    }
    const core::UserToolbarLayout layout = LayoutUserToolbar(s, limit);
    // The bar holds its buttons by position, so it must reach past the last one along its flow.
    int extent = 0;
    for (std::size_t i = 0; i < form.UserToolbarControls.size() && i < layout.Controls.size(); ++i) {
        QWidget* control = form.UserToolbarControls[i];
        control->move(layout.Controls[i].Left, layout.Controls[i].Top);
        extent = std::max(extent, across ? control->geometry().right() : control->geometry().bottom());
    }
    // right() and bottom() name the last pixel inside the control: a button 23 wide at 100 ends at
    // 122, and the extent of 125 leaves 2 pixels free behind it.
    extent += 3;
    if (across) {
        form.toolbar1->setFixedHeight(layout.Height);
        form.toolbar1->setMinimumWidth(extent);
        // Lifts the fixed width that a spell at the left or right side left behind; the other
        // branch does the same for the height.
        form.toolbar1->setMaximumWidth(QWIDGETSIZE_MAX);
        form.tbLine->setFrameShape(QFrame::HLine);
        form.tbLine->setGeometry(2, 25, std::max(0, form.toolbar1->width() - 4), 2);
    } else {
        form.toolbar1->setFixedWidth(layout.Width);
        form.toolbar1->setMinimumHeight(extent);
        form.toolbar1->setMaximumHeight(QWIDGETSIZE_MAX);
        form.tbLine->setFrameShape(QFrame::VLine);
        form.tbLine->setGeometry(26, 2, 2, std::max(0, form.toolbar1->height() - 4));
    }
    form.tbLine->setVisible(layout.LineShown);
}

}  // namespace app
