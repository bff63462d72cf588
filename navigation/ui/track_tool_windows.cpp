// The track move, reverse track, track log file and leg distance windows.
#include "navigation/ui/track_tool_windows.h"

#include "core/ui/form_place.h"
#include "core/ui/shown_items.h"
#include "core/globals.h"
#include "core/exception_handler.h"
#include "core/settings_store.h"
#include "core/ui/help.h"
#include "core/ui/window_roller.h"
#include "core/string_helpers.h"
#include "data/track_file.h"
#include "data/track_store.h"
#include "platform/dialogs.h"
#include "platform/ui/path_controls.h"
#include "platform/ui/qt_text.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace navigation {

namespace {

// The range must be set before the value, because a spin box cuts a value to its current range,
// and a new one only reaches 99.
QSpinBox* Spin(QWidget* parent, const char* name, int low, int high, int value)
{
    auto* s = new QSpinBox(parent);
    s->setObjectName(name);
    s->setRange(low, high);
    s->setValue(value);
    return s;
}

QPushButton* Push(QWidget* parent, const char* name, const QString& text)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    return b;
}

// The arrow group: button number, its place (row, column) and direction.
struct Arrow {
    // n also serves as the index into SpeedButton and kArrowTypes. dx and dy are the direction of
    // one step, with y growing downwards, so the upper row has dy = -1.
    int n, row, column, dx, dy;
};
// Listed row by row as the buttons appear, with no entry for the centre. The button numbers do not
// follow that order, so entries must be found by n and not by their position.
constexpr Arrow kArrows[] = {{6, 0, 0, -1, -1}, {1, 0, 1, 0, -1}, {3, 0, 2, 1, -1}, {8, 1, 0, -1, 0},
                             {5, 1, 2, 1, 0},   {7, 2, 0, -1, 1}, {2, 2, 1, 0, 1},  {4, 2, 2, 1, 1}};
// Indexed by button number. Entry 0 only fills the gap, as numbering starts at 1. Qt has no
// diagonal arrow types, so the corner buttons 3 and 4 show a right arrow, 6 and 7 a left one.
constexpr Qt::ArrowType kArrowTypes[] = {Qt::NoArrow, Qt::UpArrow,   Qt::DownArrow, Qt::RightArrow, Qt::RightArrow,
                                         Qt::RightArrow, Qt::LeftArrow, Qt::LeftArrow, Qt::LeftArrow};

}  // namespace

// ---------------------------------------------------------------- track move

TfmTrackMove::TfmTrackMove(QWidget* parent) : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint)
{
    setObjectName("fmTrackMove");
    setWindowTitle(tr("Track Move Control"));
    auto* grid = new QGridLayout(this);
    spTrackNo = Spin(this, "spTrackNo", 1, 30, 1);
    spDpixel = Spin(this, "spDpixel", 1, 1000, 1);
    cMoveType = new QComboBox(this);
    cMoveType->setObjectName("cMoveType");
    cMoveType->addItems({tr("All Track Points"), tr("Active Points Only")});
    grid->addWidget(new QLabel(tr("Track No"), this), 0, 0);
    grid->addWidget(spTrackNo, 0, 1);
    grid->addWidget(new QLabel(tr("Move Units"), this), 1, 0);
    grid->addWidget(spDpixel, 1, 1);
    grid->addWidget(cMoveType, 2, 0, 1, 2);
    auto* arrows = new QGridLayout;
    for (const Arrow& a : kArrows) {
        auto* b = new QToolButton(this);
        b->setObjectName(QString("SpeedButton%1").arg(a.n));
        b->setArrowType(kArrowTypes[a.n]);
        b->setFocusPolicy(Qt::NoFocus);
        SpeedButton[a.n] = b;
        arrows->addWidget(b, a.row, a.column);
        // The number is copied into the lambda so that each button reports its own; ArrowClick
        // looks the direction up again from it.
        const int n = a.n;
        connect(b, &QToolButton::clicked, this, [this, n] { ArrowClick(n); });
    }
    grid->addLayout(arrows, 3, 0, 1, 2);
    WinRoller1 = core::AddCornerRoller(*this, *grid);
    bSave1 = Push(this, "bSave1", tr("Save"));
    bSave1->setToolTip(tr("Save Track to Disk"));
    bClose = Push(this, "bClose", tr("Close"));
    bHelp = Push(this, "bHelp", tr("Help"));
    grid->addWidget(bSave1, 4, 0);
    grid->addWidget(bClose, 4, 1);
    grid->addWidget(bHelp, 5, 0, 1, 2);
    core::RestoreFormPlace(*this, "Track Move", 100, 100);

    connect(spTrackNo, &QSpinBox::valueChanged, this, &TfmTrackMove::spTrackNoChange);
    // ArrowClick reads the members Step, MoveKind and TrackNumber, not the controls, so each
    // control has to pass its changes on to its member.
    connect(spDpixel, &QSpinBox::valueChanged, this, [this](int v) { Step = v; });
    // A combo box reports -1 when nothing is selected; that is treated as 0, all track points.
    connect(cMoveType, &QComboBox::currentIndexChanged, this, [this](int i) { MoveKind = std::max(i, 0); });
    connect(bSave1, &QPushButton::clicked, this, [this] { data::WriteTrackFile(TrackNumber, ""); });
    connect(bClose, &QPushButton::clicked, this, &QWidget::close);
    connect(bHelp, &QPushButton::clicked, this, [] {
        core::ShowHelpTopic("h", "track_move_control.html", "", true);
    });
}

// Closing only hides the window: its place is kept at once, not only when the program ends.
void TfmTrackMove::closeEvent(QCloseEvent* event)
{
    core::SaveFormPlace(*this, "Track Move");
    QWidget::closeEvent(event);
}

// Only track 1 offers the choice between all points and active points. For other tracks the choice
// is forced to all points and locked, so a setting made for track 1 cannot carry over to them.
void TfmTrackMove::spTrackNoChange(int track)
{
    TrackNumber = track;
    if (track != 1) {
        cMoveType->setCurrentIndex(0);
        // Set directly as well, because the combo box sends no signal when its index was 0
        // already.
        MoveKind = 0;
    }
    cMoveType->setEnabled(track == 1);
}

// Scales the direction of the button by the chosen units. With Step at 10, button 3 (dx 1, dy -1)
// moves the track by 10 and -10. A number that is not in the table moves nothing.
void TfmTrackMove::ArrowClick(int n)
{
    for (const Arrow& a : kArrows)
        if (a.n == n) data::MoveTrackPoints(TrackNumber, a.dx * Step, a.dy * Step, MoveKind);
}

// ---------------------------------------------------------------- reverse track

TfmTrackReverse::TfmTrackReverse(int fromTrack, int toTrack, QWidget* parent) : QDialog(parent)
{
    setObjectName("fmTrackReverse");
    setWindowTitle(tr("Reverse Track"));
    auto* grid = new QGridLayout(this);
    cTrackFrom = Spin(this, "cTrackFrom", 1, data::TrackCount, fromTrack);
    cTrackTo = Spin(this, "cTrackTo", 1, data::TrackCount, toTrack);
    bSave = Push(this, "bSave", tr("Apply"));
    bCancel = Push(this, "bCancel", tr("Close"));
    grid->addWidget(new QLabel(tr("From Track No"), this), 0, 0);
    grid->addWidget(cTrackFrom, 0, 1);
    grid->addWidget(new QLabel(tr("To Track No"), this), 1, 0);
    grid->addWidget(cTrackTo, 1, 1);
    grid->addWidget(bSave, 2, 0);
    grid->addWidget(bCancel, 2, 1);
    connect(bSave, &QPushButton::clicked, this, &TfmTrackReverse::bApplyClick);
    connect(bCancel, &QPushButton::clicked, this, &QDialog::close);
}

int TfmTrackReverse::TrackNumber() const { return cTrackFrom->value(); }

// Proposes the next track as the target, so that the two numbers differ: 5 gives 6. The last track
// has no next one and gets the one before it, so 75 gives 74.
void TfmTrackReverse::SetTrackNumber(int track)
{
    cTrackFrom->setValue(track);  // kept within 1..75
    // Read back from the control because setValue may have cut the number: 80 becomes 75, and the
    // target must be worked out from 75.
    const int from = cTrackFrom->value();
    cTrackTo->setValue(from < data::TrackCount ? from + 1 : data::TrackCount - 1);
}

void TfmTrackReverse::bApplyClick()
{
    const int from = cTrackFrom->value(), to = cTrackTo->value();
    // Reversing empties the target first: a track reversed onto itself would be lost.
    if (from == to) {
        platform::MessageDlg(core::ResourceString("From Track No and To Track No must be different"),
                             platform::MsgDlgType::Warning, platform::mbOK);
        return;
    }
    // Override cursors stack up in Qt, so this one needs exactly one restore on the normal path
    // and one on the exception path; otherwise the wait cursor would stay for the whole
    // application.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        data::ReverseTrack(from, to);
        // The cached length still belongs to the old content of the target, so it is worked out
        // anew after the reversal and before the table row is updated.
        data::TrackTable[static_cast<std::size_t>(to)].TrackLengthCache = data::TrackLength(to);
        data::TrackHooks().UpdateTrackRow(to);
    } catch (...) {
        QApplication::restoreOverrideCursor();
        platform::ShowMessage("     " + core::ResourceString("Done") + ".....     ");
        close();
        throw;
    }
    QApplication::restoreOverrideCursor();
    platform::ShowMessage("     " + core::ResourceString("Done") + ".....     ");
    close();
}

// ---------------------------------------------------------------- track log file

TfmTrackLogFile::TfmTrackLogFile(QWidget* parent)
    : QDialog(parent), Result(core::TheProgramFiles().AutoTrackLogFileName)
{
    setObjectName("fmTrackLogFile");
    setWindowTitle(tr("Enter Track Log File Name"));
    auto* layout = new QGridLayout(this);
    // Result starts as the present log file name and is shown for editing. It changes only in
    // bChangeClick, so after Cancel it still holds the old name.
    cLogFile = new QLineEdit(platform::PathToQString(Result), this);
    cLogFile->setObjectName("cLogFile");
    cLogFile->setMinimumWidth(320);
    bBrowse = Push(this, "bBrowse", "...");
    bChange = Push(this, "bChange", tr("Change"));
    bChange->setToolTip(tr("Save the Changes"));
    bCancel = Push(this, "bCancel", tr("Cancel"));
    bCancel->setToolTip(tr("Cancel any Changes"));
    layout->addWidget(new QLabel(tr("Log File name"), this), 0, 0, 1, 3);
    layout->addWidget(cLogFile, 1, 0, 1, 2);
    layout->addWidget(bBrowse, 1, 2);
    layout->addWidget(bChange, 2, 0);
    layout->addWidget(bCancel, 2, 1);
    connect(bBrowse, &QPushButton::clicked, this, [this] {
        // The log is appended to, so an existing file is no question.
        platform::FileDialog dialog;
        dialog.kind = platform::FileDialog::Kind::Save;
        dialog.Title = platform::FromQString(windowTitle());
        dialog.Filter = "Track Files (*.plt)|*.plt";
        dialog.FileName = platform::ShownPath(*cLogFile);
        // The chosen name goes into the edit field only, and Change still has to confirm it.
        // Leaving the file dialog without a choice keeps the typed text.
        if (dialog.Execute()) platform::ShowPath(*cLogFile, dialog.FileName);
    });
    connect(bChange, &QPushButton::clicked, this, &TfmTrackLogFile::bChangeClick);
    connect(bCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TfmTrackLogFile::bChangeClick()
{
    // Blanks are trimmed before the quotes are taken off, so that quotes around the name stand at
    // the very ends of the text. Result must be set before accept, which ends the dialog.
    Result = core::UnquoteText(core::TrimBlanks(platform::ShownPath(*cLogFile)));
    accept();
}

// ---------------------------------------------------------------- leg distance list

TfmLegDistance::TfmLegDistance(QWidget* parent) : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint)
{
    setObjectName("fmLegDistance");
    setWindowTitle(tr("Distance"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    cUnit = new QComboBox(this);
    cUnit->setObjectName("cUnit");
    // The field takes typed text too, so AddLeg must cope with a unit that is not in the list.
    cUnit->setEditable(true);
    cUnit->addItems({tr("Meters"), tr("Kilometers"), tr("Feet"), tr("Yards"), tr("Miles"), tr("Nautical Miles")});
    // Kilometers is the default while no unit has been stored.
    core::SelectShownItem(*cUnit, core::ReadIniString("Leg Distance", "Units", "Kilometers"));
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName("Memo1");
    Memo1->setReadOnly(true);
    Memo1->setStyleSheet("background: #F4F2E3");  // colour 14939124
    layout->addWidget(new QLabel(tr("Units"), this));
    layout->addWidget(cUnit);
    layout->addWidget(Memo1);
    WinRoller1 = core::AddCornerRoller(*this, *layout);
    core::RestoreFormPlace(*this, "Leg Distance", 100, 100);
}

void TfmLegDistance::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    // Only remembered: it closes with the display window, and a failure of both is said once.
    core::RunSideWrite([this] { core::SaveFormPlace(*this, "Leg Distance"); });
    // The text is stored as shown, which may be a translated name or one the user typed; the
    // constructor hands it to SelectShownItem the next time.
    core::RememberSetting("Leg Distance", "Units", platform::FromQString(cUnit->currentText()));
}

// Appends one numbered line in the unit chosen at that moment. Lines already in the list keep
// their old unit when the choice changes, because only finished text is stored.
void TfmLegDistance::AddLeg(double metres)
{
    struct Unit {
        const char* name;
        double factor;
        int decimals;
        const char* shown;  // nullptr: the unit's own name
    };
    // The factors turn metres into the unit. Small units show whole numbers and large ones three
    // decimals: 1500 m reads 1.500 in kilometres, 1852 m reads 1.000 in nautical miles, and 914.4
    // m reads 1000 in yards.
    static constexpr Unit kUnits[] = {
        {"Meters", 1.0, 0, nullptr},
        {"Kilometers", 0.001, 3, nullptr},
        {"Miles", 0.6213711922373339 * 0.001, 3, nullptr},
        {"Feet", 3.2808398950131233, 0, nullptr},
        {"Yards", 3.2808398950131233 / 3, 0, nullptr},
        {"Nautical Miles", 0.5399568034557235 * 0.001, 3, QT_TR_NOOP("nm")},
    };
    const std::string unit = platform::FromQString(cUnit->currentText());
    // These starting values stand when no row of the table matches: the figure stays in metres,
    // without decimals.
    double value = metres;
    int decimals = 0;
    QString shown = cUnit->currentText();
    for (const Unit& u : kUnits)
        if (core::IsUnit(unit, u.name)) {
            value = metres * u.factor;
            decimals = u.decimals;
            // QT_TR_NOOP in the table only marks the text for translation; the translation itself
            // is fetched here, at run time.
            if (u.shown) shown = tr(u.shown);
        }
    ++LegCounter;
    Memo1->appendPlainText(tr("Seg") + " " + QString::number(LegCounter) + " = " +
                           platform::ToQString(core::FormatFixed(value, 10, decimals)) + " " + shown);
}

// The counter and the text are reset together, so the next leg is numbered 1 again and no two
// lines of a list share a number.
void TfmLegDistance::Clear()
{
    LegCounter = 0;
    Memo1->clear();
}

// Closing can leave the form alive but hidden, with its old lines. Clearing as it is shown makes
// each new showing start with an empty list.
void TfmLegDistance::showEvent(QShowEvent* event)
{
    Clear();
    QWidget::showEvent(event);
}

}  // namespace navigation
