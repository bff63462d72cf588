// The help launcher and the help windows. A help "file" ("trovimapper.chm",
// "rik_help.chm", "kivmc.chm") is the folder of HTML pages of that base name beside the
// program; a missing folder is a missing help library, reported once per run by the
// "HTML Help Warning" window. A companion viewer "kivhelp2" in the program folder is
// preferred when present.
#pragma once

#include <QDialog>

#include <string>

class QCheckBox;

namespace platform {
class HelpPane;
}

namespace core {

struct HelpState {
    bool HtmlHelpWarned = false;  // the warning window was shown in this run
    int ViewerWaitMilliseconds = 10 * 60 * 1000;  // longest wait for the companion viewer
};
HelpState& Help();
void ResetHelpState();

// The help folder of a help file name of the program folder ("trovimapper.chm" ->
// <program folder>/trovimapper).
std::string HelpFolderOf(const std::string& helpFileName);
// True when the help folder is there; otherwise false and, unless [Help] "Show HTML
// Message" is 0 or it was shown already, the warning window once per run.
bool LoadHtmlHelp(const std::string& folder);
// Shows help by kind: "h" (or any other) a topic of the main help, "start", "getstart",
// "startup"/"startup1" the modal Help window (as [Help] allows), "hrik" and "hkivmc" the
// RIK and map-creation help. anchor is appended to the topic ("#gps").
void ShowHelpTopic(const std::string& kind, const std::string& topic, const std::string& anchor, bool flag);
// Closes the help windows; the number closed.
int CloseAllHtmlHelp();

// "Help": a page with "Do not Show this Message Again", which writes [Help] for its kind.
class TfmHelp : public QDialog {
    Q_OBJECT
public:
    explicit TfmHelp(QWidget* parent = nullptr);
    void ShowHelpPage(const std::string& kind, const std::string& page, bool flag, const std::string& anchor);
    std::string HelpKind;
    platform::HelpPane* Pane = nullptr;
    QCheckBox* cbDontShow = nullptr;

private:
    void CheckBoxClick();
};

// "HTML Help Warning": the help could not be found.
class TfmHelpMessage : public QDialog {
    Q_OBJECT
public:
    explicit TfmHelpMessage(QWidget* parent = nullptr);
    QCheckBox* cbDontShow = nullptr;
};

}  // namespace core
