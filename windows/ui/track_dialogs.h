// The dialogs of one track: "Track Properties" (fmTrackprop) writes every change of its
// controls into the slot at once; "Set Track Date & Time" (fmTrackTime) gives the points a
// start and an interval; "Edit Date and Time" (fmEditdate) changes one date-time value.
#pragma once

#include "data/held_slot.h"

#include <QDialog>

#include <memory>

namespace Ui {
class fmTrackprop;
class fmTrackTime;
class fmEditDate;
}  // namespace Ui

namespace data {
struct TTrackSlot;
}  // namespace data

namespace windows {

class TfmTrackProp : public QDialog {
    Q_OBJECT
    Q_PROPERTY(int TrackNumber MEMBER TrackNumber)
public:
    explicit TfmTrackProp(QWidget* parent = nullptr);
    ~TfmTrackProp() override;
    std::unique_ptr<Ui::fmTrackprop> ui;
    int TrackNumber = 1;

    void ShowTrack();
    void bLoad1Click();
    void bSave1Click();
    void bClear1Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void SetControls();
    // The shown track's slot, or nullptr once the track was emptied since it was shown.
    data::TTrackSlot* Shown() const;
    void Changed(bool repaint) const;
    bool loading_ = false;
    data::HeldSlot shown_;
};

class TfmTrackTime : public QDialog {
    Q_OBJECT
    Q_PROPERTY(int TrackNumber MEMBER TrackNumber)
public:
    explicit TfmTrackTime(QWidget* parent = nullptr);
    ~TfmTrackTime() override;
    std::unique_ptr<Ui::fmTrackTime> ui;
    int TrackNumber = 1;

    void bSaveClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    data::HeldSlot shown_;
};

class TfmEditDate : public QDialog {
    Q_OBJECT
public:
    explicit TfmEditDate(QWidget* parent = nullptr);
    ~TfmEditDate() override;
    std::unique_ptr<Ui::fmEditDate> ui;

    // Shows the dialog for the value to the nearest second, as the lists show it; saved
    // with a date or time changed, the value takes the picked ones in whole seconds, saved
    // unchanged it stays as it was. Save refuses a picker's text that is no date or time
    // (TDateTimePickerLabel::AcceptShownText), as Track Time's Apply does. Answers true when saved.
    bool EditDateTime(double& value);
};

// A day number and the QDateTime the pickers show, both local; the day number to the
// nearest second, as the lists show it.
QDateTime DayNumberToDateTime(double dayNumber);
double DateTimeToDayNumber(const QDateTime& dateTime);

}  // namespace windows
