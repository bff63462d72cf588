// The start-up splash window: the program's name and version, or the picture of
// "trovim.s00" beside the program when one is there and readable.
#include "app/ui/splash_form.h"

#include "platform/program_folder.h"
#include "platform/ui/qt_text.h"

#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

namespace app {

TSplashForm::TSplashForm(const std::string& folder)
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setObjectName("SplashForm");
    setWindowTitle("Trovimapper");
    auto* layout = new QVBoxLayout(this);
    Image1 = new QLabel(this);
    Image1->setObjectName("Image1");
    Image1->setAlignment(Qt::AlignCenter);
    layout->addWidget(Image1);
    QPixmap picture;
    const std::string replacement = platform::FindFileNoCase(folder, "trovim.s00");
    // An unreadable picture is ignored: the built-in text stays.
    if (!replacement.empty() && picture.load(platform::PathToQString(replacement), "BMP")) {
        Image1->setPixmap(picture);
    } else {
        Image1->setText("<h1>Trovimapper</h1><p>3.95.2</p>");
        resize(400, 200);
    }
}

}  // namespace app
