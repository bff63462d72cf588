// "E00 File Import" (fmE00File): ARC/INFO export files into tracks and point sets, each file
// of a batch into the next slot.
#pragma once

#include <QWidget>

#include <memory>

namespace Ui {
class fmE00File;
}

namespace windows {

class TfmE00File final : public QWidget {
    Q_OBJECT
public:
    explicit TfmE00File(QWidget* parent = nullptr);
    ~TfmE00File() override;

    std::unique_ptr<Ui::fmE00File> ui;

public slots:
    void bOpenClick();
    void bCloseClick();
    void bHelpClick();

protected:
    void closeEvent(QCloseEvent* event) override;
};

}  // namespace windows
