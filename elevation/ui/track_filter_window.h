// "Track Filter" (fmTrackFilter): thins one track into another by distance, angle and
// deviation; the filter values are kept in the settings and in ".flt" set-up files.
#pragma once

#include <QWidget>

#include <memory>
#include <string>

namespace Ui {
class fmTrackFilter;
}

namespace core {
class TWinRoller;
}  // namespace core

namespace elevation {
struct TrackFilterSetup;
}

namespace elevation {

class TfmTrackFilter final : public QWidget {
    Q_OBJECT
public:
    explicit TfmTrackFilter(QWidget* parent = nullptr);
    ~TfmTrackFilter() override;

    std::unique_ptr<Ui::fmTrackFilter> ui;
    core::TWinRoller* WinRoller1 = nullptr;
    std::string FilterFolder;  // of the last set-up file, no trailing separator

public slots:
    void bFilterClick();
    void bSaveClick();
    void bLoadClick();
    void bHelpClick();

protected:
    void closeEvent(QCloseEvent* event) override;  // keeps the place and the set-up

private:
    TrackFilterSetup Setup() const;
    void ShowSetup(const TrackFilterSetup& setup);
    void KeepFolderOf(const std::string& file);
};

}  // namespace elevation
