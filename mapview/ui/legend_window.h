// The map legend window: the ".legend" picture of the map with scroll bars, printed on one
// page through the print device of a QPrinter.
#pragma once

#include <QImage>
#include <QWidget>

class QLabel;
class QPrinter;
class QPushButton;
class QScrollArea;

namespace mapview {

class TfmLegend : public QWidget {
    Q_OBJECT
public:
    explicit TfmLegend(QWidget* parent = nullptr);

    // Loads the legend of the loaded map; false (and the window closes) when there is none,
    // or, after saying so, when its file is not a readable bitmap.
    bool LoadLegend();
    // One page: the legend stretched into its place, aspect kept.
    void PrintLegend(QPrinter& printer) const;
    const QImage& Legend() const { return legend_; }

    QScrollArea* ScrollBox1;
    QLabel* Image1;
    QPushButton* bPrint;

protected:
    void showEvent(QShowEvent*) override;
    void closeEvent(QCloseEvent* event) override;  // keeps the place and size

private:
    QImage legend_;
};

}  // namespace mapview
