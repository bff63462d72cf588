// "Shape File Import" (fmShpFile): the polylines and polygons of an ESRI shapefile into
// tracks, one per type value of its table.
#pragma once

#include <QWidget>

#include <memory>

namespace Ui {
class fmShpFile;
}

namespace windows {

class TfmShpFile final : public QWidget {
    Q_OBJECT
public:
    explicit TfmShpFile(QWidget* parent = nullptr);
    ~TfmShpFile() override;

    std::unique_ptr<Ui::fmShpFile> ui;

public slots:
    void bOpenClick();
    void bCloseClick();
    void bHelpClick();

protected:
    void closeEvent(QCloseEvent* event) override;
};

}  // namespace windows
