// Small windows round the track store: the track move control "fmTrackMove", the reverse
// track window "fmTrackReverse", the track log file window "fmTrackLogFile" and the leg
// distance list "fmLegDistance".
#pragma once

#include <QDialog>
#include <QWidget>

#include <string>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QToolButton;

namespace core {
class TWinRoller;
}

namespace navigation {

class TfmTrackMove final : public QWidget {
    Q_OBJECT
public:
    explicit TfmTrackMove(QWidget* parent = nullptr);  // FormCreate

    QSpinBox* spTrackNo = nullptr;
    QSpinBox* spDpixel = nullptr;
    QComboBox* cMoveType = nullptr;
    core::TWinRoller* WinRoller1 = nullptr;
    QToolButton* SpeedButton[9] = {};  // 1..8
    QPushButton* bSave1 = nullptr;
    QPushButton* bClose = nullptr;
    QPushButton* bHelp = nullptr;

    int TrackNumber = 1;
    int Step = 1;
    int MoveKind = 0;  // 0 all track points, 1 active points only

    void spTrackNoChange(int track);
    // Button n of the arrow group: the whole track (or its active points) moves.
    void ArrowClick(int n);

protected:
    void closeEvent(QCloseEvent* event) override;  // FormClose
};

class TfmTrackReverse final : public QDialog {
    Q_OBJECT
    // Set by Track Control before it shows: that track and the next one (74 for the last).
    Q_PROPERTY(int TrackNumber READ TrackNumber WRITE SetTrackNumber)

public:
    TfmTrackReverse(int fromTrack, int toTrack, QWidget* parent = nullptr);
    int TrackNumber() const;
    void SetTrackNumber(int track);
    QSpinBox* cTrackFrom = nullptr;
    QSpinBox* cTrackTo = nullptr;
    QPushButton* bSave = nullptr;
    QPushButton* bCancel = nullptr;
    void bApplyClick();
};

class TfmTrackLogFile final : public QDialog {
    Q_OBJECT
public:
    explicit TfmTrackLogFile(QWidget* parent = nullptr);  // FormCreate
    QLineEdit* cLogFile = nullptr;
    QPushButton* bBrowse = nullptr;
    QPushButton* bChange = nullptr;
    QPushButton* bCancel = nullptr;
    // The name after the window closed: unchanged when cancelled.
    std::string Result;
    void bChangeClick();
};

class TfmLegDistance final : public QWidget {
    Q_OBJECT
public:
    explicit TfmLegDistance(QWidget* parent = nullptr);  // FormCreate
    QComboBox* cUnit = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    int LegCounter = 0;
    core::TWinRoller* WinRoller1 = nullptr;
    // One measured leg in metres: "Seg <n> = <distance> <unit>" in the unit of cUnit.
    void AddLeg(double metres);
    void Clear();

protected:
    void showEvent(QShowEvent* event) override;    // FormShow
    void closeEvent(QCloseEvent* event) override;  // keeps the place and unit
};

}  // namespace navigation
