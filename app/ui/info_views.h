// The read-only report windows: "Information" (fmInfoView, the facts of the loaded map
// and of the program's set-up) and "Datum List" (fmDatumList, every datum with its
// ellipsoid and shift), and the About box ("AboutBox").
#pragma once

#include <QDialog>

#include <string>
#include <utility>
#include <vector>

class QLabel;
class QTreeWidget;

namespace app {

using ReportRow = std::vector<std::string>;

// The rows of the information view, caption and detail; blank rows between the groups.
std::vector<ReportRow> InformationRows();
// One row per datum, index 0 to DatumCount: ID, name, ellipsoid, a, 1/f, DX, DY, DZ.
std::vector<ReportRow> DatumListRows();

class TfmInfoView : public QDialog {
    Q_OBJECT
public:
    explicit TfmInfoView(QWidget* parent = nullptr);
    QTreeWidget* InfoView;

protected:
    void showEvent(QShowEvent* event) override;  // refilled each time it is shown
};

class TfmDatumList : public QDialog {
    Q_OBJECT
public:
    explicit TfmDatumList(QWidget* parent = nullptr);
    QTreeWidget* DatumView;
};

class TAboutBox : public QDialog {
    Q_OBJECT
public:
    explicit TAboutBox(QWidget* parent = nullptr);
    QLabel *Image1, *Label1;
    bool CustomPicture = false;  // "trovim.s00" was loaded
};

}  // namespace app
