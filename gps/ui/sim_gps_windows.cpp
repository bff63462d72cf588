// The simulated receiver screens and their dispatch.
#include "platform/hook.h"
#include "gps/ui/sim_gps_windows.h"

#include "core/globals.h"
#include "core/string_helpers.h"
#include "data/object_stores.h"
#include "data/object_tables.h"
#include "gps/receiver_drivers.h"
#include "platform/ui/qt_text.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>

namespace gps {

namespace {

// Where the plotter and the zoom keys sit on the receiver picture.
constexpr int kBodyWidth = 120, kBodyHeight = 220;
// Top left corner of the plot within the picture. The painted bezel and the plotter label are both
// placed from it, so they move together.
constexpr int kPlotLeft = 27, kPlotTop = 34;
// Each rectangle serves twice, for the painted key and for the invisible button over it.
const QRect kZoomInKey(22, 160, 32, 18), kZoomOutKey(66, 160, 32, 18);
const QColor kAqua(0, 255, 255);

platform::Hook<QImage(int symbol)> symbolSource{"SetSimSymbolSource"};
// No reset: the window while it is open, which it clears when it closes
QPointer<SimGpsWindow> current;
platform::Hook<void()> closedHook{"SetSimScreenClosedHook"};

QFont SmallFont(int points)
{
    QFont f(QStringLiteral("Small Fonts"));
    f.setPointSize(points);
    return f;
}

// Our own picture of a handheld receiver: body, screen bezel and the two zoom keys.
QPixmap ReceiverPicture(const QColor& body, const char* label)
{
    QPixmap pixmap(kBodyWidth, kBodyHeight);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(body);
    p.setPen(Qt::black);
    p.drawRoundedRect(QRectF(1, 1, kBodyWidth - 2, kBodyHeight - 2), 18, 18);
    p.setBrush(QColor(60, 60, 60));
    p.drawRoundedRect(QRectF(kPlotLeft - 6, kPlotTop - 14, 77, 120), 6, 6);
    p.setPen(Qt::white);
    p.setFont(SmallFont(6));
    p.drawText(QRect(kPlotLeft - 6, kPlotTop - 13, 77, 12), Qt::AlignCenter, QString::fromLatin1(label));
    p.setBrush(QColor(200, 200, 200));
    p.setPen(Qt::black);
    p.drawRoundedRect(kZoomInKey, 6, 6);
    p.drawRoundedRect(kZoomOutKey, 6, 6);
    p.drawText(kZoomInKey, Qt::AlignCenter, QStringLiteral("IN"));
    p.drawText(kZoomOutKey, Qt::AlignCenter, QStringLiteral("OUT"));
    return pixmap;
}

// The button is transparent because the picture beneath already shows the key; it only catches the
// mouse. It is created after gpsimage and therefore lies above it.
QPushButton* KeyButton(QWidget* parent, const char* name, const QRect& at)
{
    auto* b = new QPushButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setFlat(true);
    b->setGeometry(at);
    b->setStyleSheet(QStringLiteral("background: transparent; border: none;"));
    return b;
}

// Keeps the loops over WaypointTable within its slots whatever the setting says; a negative
// capacity becomes 0 and draws no waypoint.
int WaypointLimit() { return std::clamp(core::TheSettings().WaypointCapacity, 0, data::WaypointSlots); }

}  // namespace

void SetSimSymbolSource(SymbolSource source) { symbolSource = std::move(source); }

SimGpsWindow::SimGpsWindow(SimScreenKind kind, const char* formName, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint),
      gpsimage(new QLabel(this)),
      plotter(new QLabel(this)),
      bZin(nullptr),
      bZout(nullptr)
{
    setObjectName(QString::fromLatin1(formName));
    // Closing destroys the window, which is why callers go through the guarded pointer current and
    // must not keep their own.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(tr("GPS"));
    setFixedSize(kBodyWidth, kBodyHeight);
    gpsimage->setObjectName(QStringLiteral("gpsimage"));
    gpsimage->setGeometry(0, 0, kBodyWidth, kBodyHeight);
    plotter->setObjectName(QStringLiteral("plotter"));
    plotter->setGeometry(kPlotLeft, kPlotTop, kPlotWidth, kPlotHeight);
    bZin = KeyButton(this, "bZin", kZoomInKey);
    bZout = KeyButton(this, "bZout", kZoomOutKey);
    connect(bZin, &QPushButton::pressed, this, &SimGpsWindow::bZinMouseDown);
    connect(bZout, &QPushButton::pressed, this, &SimGpsWindow::bZoutMouseDown);
    const bool lowrance = kind == SimScreenKind::Lowrance;
    // Ranges are loaded to suit the kind of screen; the starting range comes from the settings for
    // both kinds.
    screen_ = SimScreen::Create(kind, lowrance ? LoadLowranceZoomRanges() : LoadGarminZoomRanges(),
                                core::TheSettings().SimInitialZoomRange);
    plot_ = QImage(kPlotWidth, kPlotHeight, QImage::Format_RGB32);
    // Set before the map is repainted, so that SimScreenOpen() already answers true during the
    // repaint.
    current = this;
    data::StoreMapView().RepaintMap();
}

SimGpsWindow::~SimGpsWindow()
{
    // Covers a window destroyed without being closed, for example with its parent. The comparison
    // matters when SimGpsShow has replaced this window: current then belongs to the new one and
    // must stay.
    if (current == this) current = nullptr;
}

void SimGpsWindow::closeEvent(QCloseEvent* event)
{
    // Cleared before the repaint, so that the map is drawn as without a simulated screen. It
    // cannot wait for the destructor, which runs later than close().
    current = nullptr;
    data::StoreMapView().RepaintMap();
    closedHook();
    QWidget::closeEvent(event);
}

QImage SimGpsWindow::Symbol(int symbol) const
{
    return symbolSource(symbol);
}

// Paints the whole screen anew into plot_ and then copies it to the label. The scale is brought up
// to date first because the units may have changed since the last redraw, and the range bar comes
// last so that it covers objects beneath it.
void SimGpsWindow::Redraw()
{
    screen_.UpdateScale(core::TheSettings().SimUnits);
    QPainter p(&plot_);
    p.fillRect(plot_.rect(), kAqua);
    DrawObjects(p);
    DrawRangeBar(p);
    // The painter must let go of plot_ before the image is turned into a pixmap.
    p.end();
    ShowPlot();
}

void SimGpsWindow::ShowPlot() { plotter->setPixmap(QPixmap::fromImage(plot_)); }

void SimGpsWindow::Show()
{
    show();
    Redraw();
}

void SimGpsWindow::bZinMouseDown()
{
    // A refused zoom step is answered with a beep; the redraw follows in either case.
    if (!screen_.Zoom(-1)) data::StoreStatus().Beep();
    Redraw();
}

void SimGpsWindow::bZoutMouseDown()
{
    if (!screen_.Zoom(+1)) data::StoreStatus().Beep();
    Redraw();
}

// ---- Lowrance

TfmSimLowrance::TfmSimLowrance(QWidget* parent)
    : SimGpsWindow(SimScreenKind::Lowrance, "fmSimLowrance", parent),
      GN200image(new QLabel(this)),
      EagleImage(new QLabel(this))
{
    gpsimage->setPixmap(ReceiverPicture(QColor(30, 60, 110), ""));
    // Both logos occupy the same spot on the bezel and start hidden; ShowScreen decides which one
    // appears.
    for (auto [label, name, text] :
         {std::tuple{GN200image, "GN200image", "LOWRANCE"}, {EagleImage, "EagleImage", "EAGLE"}}) {
        label->setObjectName(QString::fromLatin1(name));
        label->setGeometry(kPlotLeft - 6, kPlotTop - 14, 77, 12);
        label->setAlignment(Qt::AlignCenter);
        label->setStyleSheet(QStringLiteral("color: white;"));
        label->setFont(SmallFont(6));
        label->setText(QString::fromLatin1(text));
        label->hide();
    }
}

void TfmSimLowrance::ShowScreen()
{
    // Eagle receivers share the keyword "lowrance", so the Lowrance logo is the one shown.
    GN200image->show();
    Show();
}

// Redrawn after each object, since symbols and labels near the edge paint over the border. The
// size is one less than the plot because drawRect puts its right and bottom lines at x + width and
// y + height.
void TfmSimLowrance::Frame(QPainter& p)
{
    p.setPen(Qt::black);
    p.setBrush(Qt::NoBrush);
    p.drawRect(0, 0, kPlotWidth - 1, kPlotHeight - 1);
}

// Copies just the black pixels of the symbol, so the rest stays see-through; the mask ignores
// alpha. Column 8, row 6 falls on the position: for an event at (30, 40) the symbol's top left
// pixel goes to (22, 34). An empty image has height 0 and draws nothing. The index is not checked
// here, so callers must keep it in range.
void TfmSimLowrance::DrawEvent(QPainter& p, int event)
{
    const data::TEventRec& e = data::EventTable[static_cast<std::size_t>(event)];
    int x = 0, y = 0;
    if (!screen_.Place(e.Lat, e.Lon, x, y)) return;
    const QImage symbol = Symbol(e.Symbol);
    for (int r = 0; r < std::min(17, symbol.height()); ++r)
        for (int c = 0; c < std::min(17, symbol.width()); ++c)
            if ((symbol.pixel(c, r) & 0xFFFFFF) == 0) p.fillRect(x - 8 + c, y - 6 + r, 1, 1, Qt::black);
}

// Format 2 leaves a patch of 3 by 3 pixels, format 1 writes up to 8 characters of the name, and
// other values write the number. Number boxes have fixed widths by digit count: at x = 30 a single
// digit gets left 27, right 34 and text from 28, two digits 24, 37 and 26. Three or more digits
// share one width.
void TfmSimLowrance::DrawLabel(QPainter& p, int x, int y, int number, const std::string& name)
{
    p.setFont(SmallFont(5));
    p.setPen(Qt::black);
    const int format = core::TheSettings().SimWaypointShowFormat;
    if (format == 2) {
        p.fillRect(QRect(QPoint(x - 2, y - 2), QPoint(x, y)), kAqua);
        return;
    }
    QString text;
    int left = 0, right = 0, textLeft = 0;
    if (format == 1) {
        text = platform::ToQString(core::TrimBlanks(name.substr(0, 8)));
        // Half the text width, used to centre the box: a text 20 pixels wide at x = 30 gives w =
        // 10, left 18 and right 42.
        const int w = p.fontMetrics().horizontalAdvance(text) / 2;
        left = x - 2 - w, right = x + w + 2, textLeft = x - w - 1;
    } else {
        text = QString::number(number);
        const int digits = static_cast<int>(text.size());
        left = digits == 1 ? x - 3 : digits == 2 ? x - 6 : x - 8;
        right = digits == 1 ? x + 4 : digits == 2 ? x + 7 : x + 9;
        textLeft = digits == 1 ? x - 2 : digits == 2 ? x - 4 : x - 6;
    }
    p.setBrush(kAqua);
    // The box's right and bottom coordinates lie just outside its outline.
    p.drawRect(left, y - 5, right - 1 - left, 8);
    p.drawText(QRect(textLeft, y - 5, right - textLeft, 9), Qt::AlignLeft | Qt::AlignTop, text);
}

// Later objects cover earlier ones: events lie lowest, then waypoints, then map features. A
// feature whose WaypointNumber is -1 is skipped; the others carry that number, or "MF" and their
// slot when names are shown.
void TfmSimLowrance::DrawObjects(QPainter& p)
{
    Frame(p);
    for (int k = 1; k <= std::clamp(core::TheSettings().EventCapacity, 0, data::EventSlots); ++k) {
        DrawEvent(p, k);
        Frame(p);
    }
    for (int k = 1; k <= WaypointLimit(); ++k) {
        const data::WayPoints& w = data::WaypointTable[static_cast<std::size_t>(k)];
        int x = 0, y = 0;
        if (screen_.Place(w.Lat, w.Lon, x, y)) DrawLabel(p, x, y, k, w.Name);
        Frame(p);
    }
    for (int m = 1; m <= data::MapFeatureSlots; ++m) {
        const data::MapFeatures& f = data::MapFeatureTable[static_cast<std::size_t>(m)];
        int x = 0, y = 0;
        if (f.WaypointNumber != -1 && screen_.Place(f.Lat, f.Lon, x, y))
            DrawLabel(p, x, y, f.WaypointNumber, "MF" + std::to_string(m));
        Frame(p);
    }
}

// The bar's width allows 4 pixels a character. A text of 4 characters gives c = 16, so the black
// bar spans x 0 to 29 and the right arrow x 24 to 28. The arrows are set point by point in the
// background colour.
void TfmSimLowrance::DrawRangeBar(QPainter& p)
{
    const std::string range = screen_.RangeText();
    const int c = 4 * static_cast<int>(range.size());
    p.fillRect(QRect(QPoint(0, 92), QPoint(c + 13, 101)), Qt::black);
    p.setFont(SmallFont(5));
    p.setPen(Qt::white);
    p.drawText(QRect(7, 92, c + 6, 10), Qt::AlignLeft | Qt::AlignTop, platform::ToQString(range));
    const QPoint arrows[] = {{3, 94},      {2, 95},      {3, 95},      {1, 96},     {2, 96},      {3, 96},
                             {4, 96},      {5, 96},      {2, 97},      {3, 97},     {3, 98},      {c + 10, 94},
                             {c + 10, 95}, {c + 11, 95}, {c + 8, 96},  {c + 9, 96}, {c + 10, 96}, {c + 11, 96},
                             {c + 12, 96}, {c + 10, 97}, {c + 11, 97}, {c + 10, 98}};
    p.setPen(kAqua);
    for (const QPoint& at : arrows) p.drawPoint(at);
}

// Adds one event to the picture already in plot_, without clearing it or drawing the other objects
// again. Numbers outside the table are ignored.
void TfmSimLowrance::PlotEvent(int event)
{
    if (event < 1 || event > data::EventSlots) return;
    QPainter p(&plot_);
    DrawEvent(p, event);
    Frame(p);
    p.end();
    ShowPlot();
}

// ---- Garmin

TfmSimGarmin::TfmSimGarmin(QWidget* parent) : SimGpsWindow(SimScreenKind::Garmin, "fmSimGarmin", parent)
{
    gpsimage->setPixmap(ReceiverPicture(QColor(70, 70, 70), ""));
}

void TfmSimGarmin::ShowScreen()
{
    // zoomIndex counts from 1, so the size of the list is the last valid index. With 10 ranges, an
    // index of 0 or 14 becomes 10.
    if (screen_.zoomIndex <= 0) screen_.zoomIndex = static_cast<int>(screen_.ranges.size());
    screen_.zoomIndex = std::min(screen_.zoomIndex, static_cast<int>(screen_.ranges.size()));
    Show();
}

// White pixels count as transparent and all others keep their colour, unlike the Lowrance symbols,
// of which only black is drawn.
void TfmSimGarmin::DrawWaypoint(QPainter& p, int x, int y, int symbol, const std::string& text)
{
    const QImage image = Symbol(symbol);
    int top = -1;
    for (int r = 0; r < std::min(17, image.height()); ++r)
        for (int c = 0; c < std::min(17, image.width()); ++c) {
            const QRgb px = image.pixel(c, r);
            if ((px & 0xFFFFFF) == 0xFFFFFF) continue;
            // Remembers the first row that holds a mark, so that the text sits close above low
            // symbols too. With y = 50 and top = 3 the symbol starts at row 47 and the text at row
            // 40.
            if (top < 0) top = r;
            p.fillRect(x - 8 + c, y - 6 + r, 1, 1, QColor(px));
        }
    if (text.empty()) return;
    p.setFont(SmallFont(5));
    p.setPen(Qt::black);
    const QString t = platform::ToQString(text);
    const int w = p.fontMetrics().horizontalAdvance(t);
    // Drawing at a point sets the baseline, so the ascent is added to reach it from the top of the
    // text. A blank symbol leaves top at -1, which counts as 0.
    p.drawText(QPoint(x - w / 2 - 1, y + std::max(top, 0) - 13 + p.fontMetrics().ascent()), t);
}

void TfmSimGarmin::DrawObjects(QPainter& p)
{
    for (int k = 1; k <= WaypointLimit(); ++k) {
        const data::WayPoints& w = data::WaypointTable[static_cast<std::size_t>(k)];
        int x = 0, y = 0;
        if (!screen_.Place(w.Lat, w.Lon, x, y)) continue;
        // The format belongs to each waypoint here: 1 shows no text, 2 up to 16 characters of the
        // description in capitals, other values the name.
        const int format = w.GarminDisplayFormat;
        const std::string text = format == 1   ? std::string()
                                 : format == 2 ? core::UpperCaseText(w.Description.substr(0, 16))
                                               : w.Name;
        DrawWaypoint(p, x, y, w.Symbol, text);
    }
    for (int m = 1; m <= data::MapFeatureSlots; ++m) {
        const data::MapFeatures& f = data::MapFeatureTable[static_cast<std::size_t>(m)];
        int x = 0, y = 0;
        // The feature's own number picks no waypoint symbol here: its mark is symbol 0.
        if (f.WaypointNumber != -1 && screen_.Place(f.Lat, f.Lon, x, y))
            DrawWaypoint(p, x, y, 0, "MF" + std::to_string(m));
    }
}

void TfmSimGarmin::DrawRangeBar(QPainter& p)
{
    // Clears rows 0 to 9 over whatever was drawn there; the line at row 10 closes the bar.
    p.fillRect(QRect(0, 0, kPlotWidth, 10), kAqua);
    p.setPen(Qt::black);
    p.setFont(SmallFont(5));
    p.drawText(QRect(0, 1, 14, 9), Qt::AlignLeft | Qt::AlignTop, QStringLiteral("ZM"));
    p.setFont(SmallFont(7));
    p.drawText(QRect(14, 0, kPlotWidth - 14, 10), Qt::AlignLeft | Qt::AlignTop,
               platform::ToQString(screen_.RangeText()));
    p.drawLine(0, 10, kPlotWidth, 10);
}

// ---- dispatch

bool SimScreenOpen() { return !current.isNull(); }

// An open window of the right class is reused and keeps its zoom; one of the other class is closed
// first. Its closeEvent clears current before the new constructor sets it, and the old object is
// deleted later. A make without a simulated screen changes nothing.
void SimGpsShow(QWidget* parent)
{
    const ReceiverDriver* driver = ConfiguredReceiver();
    const SimulatedScreen screen = driver ? driver->simScreen : SimulatedScreen::None;
    if (screen == SimulatedScreen::Lowrance) {
        auto* w = qobject_cast<TfmSimLowrance*>(current.data());
        if (!w) {
            if (current) current->close();
            w = new TfmSimLowrance(parent);
        }
        w->ShowScreen();
    } else if (screen == SimulatedScreen::Garmin) {
        auto* w = qobject_cast<TfmSimGarmin*>(current.data());
        if (!w) {
            if (current) current->close();
            w = new TfmSimGarmin(parent);
        }
        w->ShowScreen();
    }
}

void SimGpsRefresh()
{
    if (current) current->Redraw();
}

void SimGpsPlotEvent(int event)
{
    // Only the Lowrance screen draws events; for a Garmin screen, or with none open, the cast
    // gives null and the call does nothing.
    if (auto* w = qobject_cast<TfmSimLowrance*>(current.data())) w->PlotEvent(event);
}

// Moves the centre without drawing, as SimGpsSetY does, so that both can be set before a single
// SimGpsRefresh.
void SimGpsSetX(int x)
{
    if (current) current->Screen().centreX = x;
}

void SimGpsSetY(int y)
{
    if (current) current->Screen().centreY = y;
}

// Longitude gives the X and latitude the Y of the centre. With no screen open the position is not
// kept for later.
void SimGpsCentreAt(double lat, double lon)
{
    SimGpsSetX(SimMercatorX(lon));
    SimGpsSetY(SimMercatorY(lat));
    SimGpsRefresh();
}

void SetSimScreenClosedHook(std::function<void()> hook) { closedHook = std::move(hook); }

}  // namespace gps
