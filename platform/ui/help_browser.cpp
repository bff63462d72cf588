// Help pages in a QTextBrowser.
#include "platform/ui/help_browser.h"

#include "platform/program_folder.h"
#include "platform/ui/qt_text.h"

#include <QApplication>
#include <QFileInfo>
#include <QPointer>
#include <QUrl>
#include <QVBoxLayout>

namespace platform {

HelpPane::HelpPane(QWidget* parent) : QTextBrowser(parent)
{
    setOpenLinks(true);
    setOpenExternalLinks(false);
}

bool HelpPane::ShowPage(const std::string& folder, const std::string& page)
{
    const std::string::size_type hash = page.find('#');
    const std::string name = page.substr(0, hash);
    const std::string anchor = hash == std::string::npos ? std::string() : page.substr(hash + 1);
    const std::string file = FindFileNoCase(folder, name);
    if (name.empty() || file.empty() || !QFileInfo(PathToQString(file)).isFile()) {
        pageFile_.clear();
        if (name.empty())
            clear();
        else
            setPlainText(tr("The help page %1 was not found.").arg(ToQString(name)));
        return false;
    }
    pageFile_ = file;
    QUrl url = QUrl::fromLocalFile(PathToQString(file));
    if (!anchor.empty()) url.setFragment(ToQString(anchor));
    setSource(url);
    return true;
}

namespace {

// No reset: the help window while it is open (these three, which let go of freed windows)
QPointer<QWidget> helpWindow;
QPointer<HelpPane> helpPane;  // No reset: as above
QPointer<QWidget> helpOwner;  // No reset: as above

}  // namespace

void SetHelpWindowOwner(QWidget* owner) { helpOwner = owner; }

QWidget* HelpWindowOwner() { return helpOwner; }

bool ShowHelpWindowTopic(const std::string& folder, const std::string& topic)
{
    if (!helpWindow) {
        // A dialog of the main window: a click on the map does not bury it.
        helpWindow = new QWidget(helpOwner, Qt::Dialog);
        helpWindow->setAttribute(Qt::WA_DeleteOnClose);
        helpWindow->setObjectName(QStringLiteral("HelpWindow"));
        helpWindow->setWindowTitle(HelpPane::tr("Help"));
        helpWindow->resize(760, 560);
        auto* layout = new QVBoxLayout(helpWindow);
        layout->setContentsMargins(0, 0, 0, 0);
        helpPane = new HelpPane(helpWindow);
        layout->addWidget(helpPane);
    }
    const bool shown = helpPane->ShowPage(folder, topic);
    // Help asked for from a modal dialog must take input while the dialog is open: it is
    // then modal itself, above the dialog, until it is closed.
    const Qt::WindowModality modality = QApplication::activeModalWidget() && QApplication::activeModalWidget() != helpWindow
                                            ? Qt::ApplicationModal
                                            : Qt::NonModal;
    if (helpWindow->windowModality() != modality) {
        helpWindow->hide();
        helpWindow->setWindowModality(modality);
    }
    helpWindow->show();
    helpWindow->raise();
    helpWindow->activateWindow();
    return shown;
}

HelpPane* HelpWindowPane() { return helpPane; }

int CloseHelpWindows()
{
    if (!helpWindow) return 0;
    delete helpWindow.data();
    return 1;
}

}  // namespace platform
