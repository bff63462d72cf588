// "Merge Events from GPS" (fmMergeEv): how received events are merged with the event
// table (by number or by position) and whether those off the map are dropped.
#pragma once

#include <QDialog>

#include <string>

class QCheckBox;
class QPushButton;
class QRadioButton;

namespace windows {

class TfmMergeEv final : public QDialog {
    Q_OBJECT
public:
    explicit TfmMergeEv(QWidget* parent = nullptr);

    // kind "ev": the caption "Merge Events from GPS". Shows the dialog modally; Result is
    // 1 after OK, else 0.
    void ShowFor(const std::string& kind);
    // The merge key "number" or "position" and the discard option "map" or "".
    std::string MergeKey() const;
    std::string DiscardOption() const;

    QRadioButton *ByNumber, *ByPosition;  // RadioGroup1
    QCheckBox* NotonMap;
    QPushButton *bOK, *bCancel;
    int Result = 0;
};

// "Merge Events from GPS": the dialog, then the configured make's merge of received
// events with its choices after OK (nothing for a make that has no event merge).
void MergeEventsFromGpsCommand(QWidget* parent);

}  // namespace windows
