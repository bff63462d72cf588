// The window "Download WPL Waypoints" (fmDownloadWPL): shown modally while a receiver
// transmits its waypoints as $GPWPL sentences, with the last stored sentence and the
// button that ends the download.
#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace gps {

class TfmDownloadWPL final : public QDialog {
    Q_OBJECT
public:
    explicit TfmDownloadWPL(QWidget* parent = nullptr);

    QLineEdit* cWPLsentence = nullptr;
    QPushButton* bClose = nullptr;
};

// Installs the download view that shows the window over the main window of the moment.
void InstallDownloadWplWindow();

}  // namespace gps
