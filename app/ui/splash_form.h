// TSplashForm: the window without caption bar shown while the program starts.
#pragma once

#include <QWidget>

class QLabel;

namespace app {

class TSplashForm : public QWidget {
public:
    // folder: where a replacement picture "trovim.s00" may lie.
    explicit TSplashForm(const std::string& folder);
    QLabel* Image1 = nullptr;
};

}  // namespace app
