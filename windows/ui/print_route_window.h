// The Print Routes window ("fmPrintRoute"): the loaded routes to choose from, printed as a
// route list on the system's printer.
#pragma once

#include <QDialog>
#include <QPrinter>

class QListWidget;
class QPushButton;

namespace windows {

class TfmPrintRoute : public QDialog {
    Q_OBJECT
public:
    explicit TfmPrintRoute(QWidget* parent = nullptr);

    void FillRouteList();
    void bPrintClick();
    void bSelectallClick();
    QPrinter& Printer() { return printer_; }

    QListWidget* RouteList = nullptr;
    QPushButton *bPrint = nullptr, *bCancel = nullptr, *bSelectall = nullptr, *bPrintSetup = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QPrinter printer_;
};

}  // namespace windows
