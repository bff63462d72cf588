// The Print Waypoint List ("fmPrintWp") and Print Events ("fmPrintEv") windows: the datum
// and position format of the printout, the waypoint columns, and the print run.
#pragma once

#include "windows/ui/list_printout.h"

#include <QDialog>
#include <QPrinter>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QPushButton;

namespace windows {

class ObjectListPrintWindow : public QDialog {
    Q_OBJECT
public:
    // The combo entry that follows the loaded map's datum.
    static constexpr const char* kMapDatum = "Datum of Loaded Map";

    void cDatumChange();
    void bMapDatumClick();
    void bPrintClick();
    // The print datum the combo gives.
    int PrintDatum() const;
    QPrinter& Printer() { return printer_; }

    QButtonGroup* rgFormat = nullptr;
    QComboBox* cDatum = nullptr;
    QPushButton *bMapDatum = nullptr, *bPrint = nullptr, *bCancel = nullptr, *bPrinterSetup = nullptr;

protected:
    ObjectListPrintWindow(const char* formName, const QString& caption, const char* section, QWidget* parent);
    void keyPressEvent(QKeyEvent* event) override;
    virtual ObjectListOptions Options() const;
    // True when the list was printed.
    virtual bool Print(mapview::TPrintObject& print, const ObjectListOptions& options, const QString& dateTime) = 0;

private:
    void ShowDatumHint();

    const char* section_;
    QPrinter printer_;
};

class TfmPrintWp final : public ObjectListPrintWindow {
    Q_OBJECT
public:
    explicit TfmPrintWp(QWidget* parent = nullptr);
    QCheckBox *cbPosition = nullptr, *cbName = nullptr, *cbDescription = nullptr, *cAltitude = nullptr;

protected:
    ObjectListOptions Options() const override;
    bool Print(mapview::TPrintObject& print, const ObjectListOptions& options, const QString& dateTime) override;
};

class TfmPrintEv final : public ObjectListPrintWindow {
    Q_OBJECT
public:
    explicit TfmPrintEv(QWidget* parent = nullptr);

protected:
    bool Print(mapview::TPrintObject& print, const ObjectListOptions& options, const QString& dateTime) override;
};

}  // namespace windows
