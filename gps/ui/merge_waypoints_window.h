// "Merge Waypoints": how received waypoints are matched with the loaded ones (Lowrance
// by number, name or position; Garmin and Magellan by name or position) and which ones
// are discarded. Created anew for every merge.
#pragma once

#include <QDialog>

#include <memory>
#include <string>

namespace Ui {
class fmMergeWp;
}

namespace gps {

class TfmMergeWp final : public QDialog {
    Q_OBJECT
public:
    explicit TfmMergeWp(QWidget* parent = nullptr);
    ~TfmMergeWp() override;

    // Clears the result; kind "wp" sets the caption; shows the window modally.
    void ShowFor(const std::string& kind);
    int Result() const { return result_; }
    const std::string& Kind() const { return kind_; }
    // The item chosen in each "Merge By" group.
    int LowranceIndex() const;
    int GarminIndex() const;

    std::unique_ptr<Ui::fmMergeWp> ui;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void FormCreate();
    int result_ = 0;
    std::string kind_;
};

// The merge key and options of the window's answers for the make; empty key: no merge
// for this make.
struct MergeChoice {
    std::string key, options;
};
MergeChoice MergeChoiceOf(const TfmMergeWp& window, const std::string& make);

// "Merge Waypoints from GPS": the window for the kind "wp", then the merge of the
// configured make (Garmin here; the other makes bring their own).
void MergeWaypointsFromGps(QWidget* parent);

}  // namespace gps
