// "Advanced Name Search" (fmAdvNameSearch): limits the name search to a circle round a
// clicked or typed position and controls the search circle the map draws.
#pragma once

#include <QWidget>

#include <memory>

namespace Ui {
class fmAdvNameSearch;
}

namespace windows {

class TfmNameSearch;

class TfmAdvNameSearch final : public QWidget {
    Q_OBJECT
public:
    explicit TfmAdvNameSearch(TfmNameSearch* search, QWidget* parent = nullptr);
    ~TfmAdvNameSearch() override;

    std::unique_ptr<Ui::fmAdvNameSearch> ui;

    // Shows a position (working datum; latitude core::NoPosition: none) and makes it the circle's centre.
    void ShowPosition(double lat, double lon);
    // The distance in metres; 0 with "Distance not specified" unless allowZero.
    double GetSearchRadiusMetres(bool allowZero);

public slots:
    void bProjectClick();
    void bRefreshClick();
    void cDrawClick();
    void cHatchClick();
    void cDistanceChange();
    void cDistanceUnitChange();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // The position of the edits (working datum); false when an edit is blank or not a number.
    bool EditedPosition(double& lat, double& lon) const;
    void SetCircleCentre(double lat, double lon);

    TfmNameSearch* search_;
    bool creating_ = true;
};

}  // namespace windows
