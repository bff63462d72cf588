// The help viewer: the program's help "files" are folders of HTML pages beside the
// program, shown in a QTextBrowser. HelpPane is the embeddable page view; the help
// window is one top-level viewer per run, opened at a topic of a help folder.
#pragma once

#include <QTextBrowser>

#include <string>

namespace platform {

class HelpPane : public QTextBrowser {
    Q_OBJECT
public:
    explicit HelpPane(QWidget* parent = nullptr);
    // Shows folder/page, page possibly ending in "#anchor"; false when the page is not
    // there (the pane says so).
    bool ShowPage(const std::string& folder, const std::string& page);
    // The page file shown (empty when none), without the anchor.
    std::string PageFile() const { return pageFile_; }

private:
    std::string pageFile_;
};

// The window the help windows belong to (kept above it): the program's main window.
void SetHelpWindowOwner(QWidget* owner);
QWidget* HelpWindowOwner();
// Opens (or raises) the help window at the topic of the help folder; false when the page
// is missing.
bool ShowHelpWindowTopic(const std::string& folder, const std::string& topic);
// The help window, or nullptr when none was opened.
HelpPane* HelpWindowPane();
// Closes the help window; the number of windows closed.
int CloseHelpWindows();

}  // namespace platform
