// "DUZ Draw Track" (fmCFStrack): a line or filled-area track from up to 15 six-figure grid
// references on a named map, which is opened when it is not the loaded one.
#pragma once

#include <QWidget>

#include <array>
#include <memory>

class QLineEdit;

namespace Ui {
class fmCFStrack;
}

namespace windows::ui {

class TfmCFStrack final : public QWidget {
    Q_OBJECT
public:
    explicit TfmCFStrack(QWidget* parent = nullptr);
    ~TfmCFStrack() override;

    std::unique_ptr<Ui::fmCFStrack> ui;
    std::array<QLineEdit*, 15> cPoint{};  // cPoint1 .. cPoint15

public slots:
    void bFindClick();
    void MapFileChange();

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace windows::ui
