// Cursor table and the map's busy cursor. The program's cursors are drawn here: a cross
// hair with a short label naming the tool, hot spot at the centre of the cross.
#include "mapview/ui/cursors.h"

#include "mapview/ui/map_frame.h"
#include "platform/state_reset.h"

#include <QCursor>
#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>

#include <map>

namespace mapview {

int SavedMapCursor = crDefault;
const platform::StateReset cursorsReset{"mapview/ui/cursors", [] { SavedMapCursor = crDefault; }};

namespace {

std::map<int, QCursor>& CursorTable()
{
    // No reset: the cursors, made once
    static std::map<int, QCursor> table;
    return table;
}

struct ProgramCursor {
    int number;
    const char* resource;  // the name the cursor is known by
    const char* label;     // drawn beside the cross
    Qt::CursorShape shape;  // a standard shape instead of a drawn one, or Qt::BitmapCursor
};

const ProgramCursor kProgramCursors[] = {
    {71, "SETGPSCURSORLITE", "GPS", Qt::BitmapCursor}, {72, "WPTCURSOR", "WP", Qt::BitmapCursor},
    {75, "MFCURSOR", "MF", Qt::BitmapCursor},          {90, "EVENT", "EV", Qt::BitmapCursor},
    {89, "MAPCOMMENT", "MC", Qt::BitmapCursor},        {80, "TRACKCURSOR", "TR", Qt::BitmapCursor},
    {91, "POINTCURSOR", "PT", Qt::BitmapCursor},       {73, "POSITION_1", "1", Qt::BitmapCursor},
    {74, "POSITION_2", "2", Qt::BitmapCursor},         {76, "POSITION_3", "3", Qt::BitmapCursor},
    {79, "POSITION_4", "4", Qt::BitmapCursor},         {84, "POSITION_5", "5", Qt::BitmapCursor},
    {85, "POSITION_6", "6", Qt::BitmapCursor},         {86, "POSITION_7", "7", Qt::BitmapCursor},
    {87, "POSITION_8", "8", Qt::BitmapCursor},         {88, "POSITION_9", "9", Qt::BitmapCursor},
    {77, "CURSIZE", "", Qt::SizeAllCursor},            {78, "CURROUTE", "RT", Qt::BitmapCursor},
    {81, "DRAGCURSOR", "", Qt::ClosedHandCursor},      {82, "OPENHAND", "", Qt::OpenHandCursor},
    {83, "MMSTARTPOSITION", "MM", Qt::BitmapCursor},
};

QCursor DrawCrossCursor(const char* label)
{
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    // A white outline under the black cross keeps it visible on dark maps.
    for (const auto& [colour, width] : {std::pair{QColor(Qt::white), 3}, std::pair{QColor(Qt::black), 1}}) {
        p.setPen(QPen(colour, width));
        p.drawLine(8, 1, 8, 15);
        p.drawLine(1, 8, 15, 8);
    }
    QFont font = p.font();
    font.setPixelSize(10);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::black);
    p.drawText(QRect(11, 12, 21, 14), Qt::AlignLeft | Qt::AlignVCenter, QString::fromLatin1(label));
    p.end();
    return QCursor(pixmap, 8, 8);
}

Qt::CursorShape BuiltInShape(int number)
{
    switch (number) {
    case crCross: return Qt::CrossCursor;
    case crIBeam: return Qt::IBeamCursor;
    case crSizeNESW: return Qt::SizeBDiagCursor;
    case crSizeNS: return Qt::SizeVerCursor;
    case crSizeNWSE: return Qt::SizeFDiagCursor;
    case crSizeWE: return Qt::SizeHorCursor;
    case crUpArrow: return Qt::UpArrowCursor;
    case crHourGlass:
    case crSQLWait: return Qt::WaitCursor;
    case crDrag:
    case crMultiDrag: return Qt::DragMoveCursor;
    case crNoDrop:
    case crNo: return Qt::ForbiddenCursor;
    case crHSplit: return Qt::SplitHCursor;
    case crVSplit: return Qt::SplitVCursor;
    case crAppStart: return Qt::BusyCursor;
    case crHelp: return Qt::WhatsThisCursor;
    case crHandPoint: return Qt::PointingHandCursor;
    case crSizeAll: return Qt::SizeAllCursor;
    default: return Qt::ArrowCursor;
    }
}

}  // namespace

void LoadProgramCursors()
{
    for (const ProgramCursor& c : kProgramCursors)
        CursorTable()[c.number] = c.shape == Qt::BitmapCursor ? DrawCrossCursor(c.label) : QCursor(c.shape);
}

bool ProgramCursorLoaded(int number) { return CursorTable().count(number) != 0; }

QCursor CursorByNumber(int number)
{
    auto it = CursorTable().find(number);
    if (it != CursorTable().end()) return it->second;
    return QCursor(BuiltInShape(number));
}

void SetBusyCursor()
{
    mapview::MapFrame* frame = mapview::CurrentMapFrame();
    if (!frame) return;
    // Inside an operation that already shows the hourglass (a zoom run by a map open) the
    // cursor to give back is the one saved before it: saving the hourglass would leave it.
    if (frame->Map3Cursor() != crHourGlass) SavedMapCursor = frame->Map3Cursor();
    frame->SetMap3Cursor(crHourGlass);
}

Hourglass::Hourglass() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
Hourglass::~Hourglass() { QGuiApplication::restoreOverrideCursor(); }

void RestoreMapCursor()
{
    if (mapview::MapFrame* frame = mapview::CurrentMapFrame()) frame->SetMap3Cursor(SavedMapCursor);
}

}  // namespace mapview
