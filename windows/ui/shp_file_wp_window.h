// "Shape File Import" (fmShpFileWp): the points of ESRI shapefiles into point set 1 or the
// waypoint table, named from fields of their tables.
#pragma once

#include <QWidget>

#include <memory>

namespace Ui {
class fmShpFileWp;
}

namespace windows {

class TfmShpFileWp final : public QWidget {
    Q_OBJECT
public:
    explicit TfmShpFileWp(QWidget* parent = nullptr);
    ~TfmShpFileWp() override;

    std::unique_ptr<Ui::fmShpFileWp> ui;

public slots:
    void bOpenClick();
    void bCloseClick();
    void bHelpClick();

protected:
    void closeEvent(QCloseEvent* event) override;
};

// The "Shape File Attributes" question (fmShpFields): picks the name (or, for the track
// import, the type) field and the description field. Each import window installs it with its
// own label when it opens.
void InstallShapeFieldsChooser(bool typeField);

}  // namespace windows
