// The help launcher, the Help window and the help warning.
#include "core/ui/help.h"

#include "core/globals.h"
#include "core/settings_store.h"
#include "core/string_helpers.h"
#include "core/ui/form_registry.h"
#include "platform/program_folder.h"
#include "platform/ui/help_browser.h"
#include "platform/ui/qt_text.h"
#include "platform/state_reset.h"

#include <QCheckBox>
#include <QEventLoop>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace core {

namespace {

// The viewer's time limit and the once-per-run warning flag live here; ResetHelpState puts both
// back to their defaults.
HelpState helpState;
// The pointer turns null by itself when the window is deleted, whoever deletes it, so
// ShowHelpWindowPage then makes a new one instead of using a dead one.
QPointer<TfmHelp> helpForm;  // created once, hidden on closing

QString Tr(const char* text) { return platform::ToQString(ResourceString(text)); }

std::string ViewerProgram() { return platform::FindFileNoCase(platform::ExecutableFolder(), "kivhelp2"); }

// Starts the viewer with its arguments; waits (with the event loop running) unless it
// only opens a topic.
void RunViewer(const std::string& program, const QStringList& arguments, bool wait)
{
    // A detached viewer runs on by itself, even after this program ends; nothing here follows it.
    if (!wait) {
        QProcess::startDetached(platform::PathToQString(program), arguments);
        return;
    }
    // The signals are connected before the start, because a viewer that cannot run may report its
    // error at once. A quit sent before the loop runs is lost, so the state is checked first:
    // without that check the loop would wait out the whole time limit.
    QProcess viewer;
    QEventLoop loop;
    QObject::connect(&viewer, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&viewer, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
    // The default limit is 10 * 60 * 1000 = 600000 ms, ten minutes.
    QTimer::singleShot(helpState.ViewerWaitMilliseconds, &loop, &QEventLoop::quit);
    viewer.start(platform::PathToQString(program), arguments);
    if (viewer.state() != QProcess::NotRunning) loop.exec();
    // Reached with the viewer still running, for example when the time ran out. It is ended and
    // given up to a second to go, since the process object is destroyed on return.
    if (viewer.state() != QProcess::NotRunning) viewer.kill(), viewer.waitForFinished(1000);
}

void ShowFromHelpFile(const std::string& helpFile, const std::string& topicAndAnchor)
{
    const std::string folder = HelpFolderOf(helpFile);
    if (LoadHtmlHelp(folder)) platform::ShowHelpWindowTopic(folder, topicAndAnchor);
}

void ShowHelpWindowPage(const std::string& kind, const std::string& topic, const std::string& anchor, bool flag,
                        int delay)
{
    // With the help folder missing no window is made; the check itself may have shown the warning.
    if (!LoadHtmlHelp(HelpFolderOf(TheProgramFiles().HelpFileName))) return;
    if (!helpForm) {
        helpForm = new TfmHelp(platform::HelpWindowOwner());
        TheFormOwner().Adopt(helpForm);  // placed as the windows of the registry are
    }
    // This runs the window modally, so the delay below begins only once the window has closed.
    helpForm->ShowHelpPage(kind, topic, flag, anchor);
    DelayWithMessages(delay);
}

// Gives the [Help] key that switches a kind of page off, or null for a kind without one.
// "startup1" needs no entry, as ShowHelpTopic opens its window as "startup".
const char* HelpKeyOfKind(const std::string& kind)
{
    if (kind == "start") return "Show Start";
    if (kind == "getstart") return "Getting Started";
    if (kind == "startup") return "Show StartUp";
    return nullptr;
}

}  // namespace

HelpState& Help() { return helpState; }

void ResetHelpState()
{
    helpState = HelpState{};
    // Deleting null is harmless, and helpForm is null again afterwards.
    delete helpForm.data();
    platform::CloseHelpWindows();
}
const platform::StateReset helpReset{"core/ui/help", ResetHelpState};

std::string HelpFolderOf(const std::string& helpFileName)
{
    std::string base = helpFileName;
    // Only the last extension goes: "kivmc.chm" gives "kivmc", and a name without a dot stays
    // whole.
    if (const auto dot = base.rfind('.'); dot != std::string::npos) base.erase(dot);
    const std::string found = platform::FindFileNoCase(platform::ExecutableFolder(), base);
    // When nothing is found, the path is still built, so that LoadHtmlHelp sees no folder there
    // and warns.
    return found.empty() ? platform::ExecutableFolder() + "/" + base : found;
}

bool LoadHtmlHelp(const std::string& folder)
{
    // A plain file of that name does not count as the help folder.
    if (QFileInfo(platform::PathToQString(folder)).isDir()) return true;
    if (ReadIniBool("Help", "Show HTML Message", true) && !helpState.HtmlHelpWarned) {
        // Set before the modal loop, so that another help request handled while the warning is
        // open cannot open a second one.
        helpState.HtmlHelpWarned = true;
        TfmHelpMessage message;
        TheFormOwner().Adopt(&message);  // placed as the windows of the registry are
        message.exec();
    }
    return false;
}

void ShowHelpTopic(const std::string& kind, const std::string& topic, const std::string& anchor, bool flag)
{
    const std::string viewer = ViewerProgram();
    const bool startupPage = kind == "startup" || kind == "startup1";
    // Both startup kinds need startup.html, whether the viewer or the Help window would show the
    // page.
    if (startupPage && !platform::FileExistsNoCase(platform::ExecutableFolder(), "startup.html")) return;
    auto allowed = [&](const char* key) { return ReadIniBool("Help", key, true); };

    if (!viewer.empty()) {
        const QStringList args{platform::ToQString(kind), platform::ToQString(topic), platform::ToQString(anchor)};
        if (kind == "h")
            RunViewer(viewer, args, false);
        else if ((kind == "start" && allowed("Show Start")) || (kind == "getstart" && allowed("Getting Started")))
            RunViewer(viewer, args, true);
        else if (kind == "startup1" || (kind == "startup" && allowed("Show StartUp")))
            RunViewer(viewer, {QStringLiteral("startup"), args[1], args[2]}, true);
        // A page switched off in the settings ends here too; it does not fall back to the Help
        // window.
        return;
    }
    if (kind == "start") {
        if (allowed("Show Start")) ShowHelpWindowPage(kind, topic, anchor, flag, 300);
    } else if (kind == "getstart") {
        if (allowed("Getting Started")) ShowHelpWindowPage(kind, topic, anchor, flag, 200);
    } else if (startupPage) {
        // "startup1" ignores the setting: with "Show StartUp" at 0, "startup" shows nothing while
        // "startup1" still opens. Both are passed on as "startup", so the check box writes the
        // same key.
        if (kind == "startup1" || allowed("Show StartUp")) ShowHelpWindowPage("startup", topic, anchor, flag, 600);
    } else if (kind == "hrik") {
        ShowFromHelpFile("rik_help.chm", topic + anchor);
    } else if (kind == "hkivmc") {
        ShowFromHelpFile("kivmc.chm", topic + anchor);
    } else {
        ShowFromHelpFile(TheProgramFiles().HelpFileName, topic + anchor);
    }
}

int CloseAllHtmlHelp() { return platform::CloseHelpWindows(); }

// ---------------------------------------------------------------- TfmHelp

TfmHelp::TfmHelp(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("fmHelp"));
    setWindowTitle(Tr("Help"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    resize(640, 480);
    auto* layout = new QVBoxLayout(this);
    Pane = new platform::HelpPane(this);
    layout->addWidget(Pane);
    auto* bottom = new QHBoxLayout;
    cbDontShow = new QCheckBox(Tr("Do not Show this Message Again"), this);
    auto* ok = new QPushButton(Tr("OK"), this);
    bottom->addWidget(cbDontShow);
    bottom->addStretch();
    bottom->addWidget(ok);
    layout->addLayout(bottom);
    // Hiding ends the modal loop but keeps the window for the next page.
    connect(ok, &QPushButton::clicked, this, &QDialog::hide);
    // clicked comes from the user only, so the setChecked call in ShowHelpPage writes no setting.
    connect(cbDontShow, &QCheckBox::clicked, this, [this] { CheckBoxClick(); });
}

void TfmHelp::ShowHelpPage(const std::string& kind, const std::string& page, bool /*flag*/,
                           const std::string& /*anchor*/)
{
    HelpKind.clear();
    cbDontShow->setChecked(false);
    // Kinds are cut to ten characters; the three that HelpKeyOfKind knows are shorter and stay
    // whole.
    HelpKind = kind.substr(0, 10);
    // The startup page is read from the program folder itself, the other two from the main help
    // folder.
    if (kind == "startup")
        Pane->ShowPage(platform::ExecutableFolder(), page);
    else if (kind == "start" || kind == "getstart")
        Pane->ShowPage(HelpFolderOf(TheProgramFiles().HelpFileName), page);
    else
        Pane->clear();
    exec();
}

void TfmHelp::CheckBoxClick()
{
    // Written at each click, without waiting for OK: ticking stores false, and clearing the box
    // again stores true.
    if (const char* key = HelpKeyOfKind(HelpKind)) WriteIniBool("Help", key, !cbDontShow->isChecked());
}

// ---------------------------------------------------------------- TfmHelpMessage

TfmHelpMessage::TfmHelpMessage(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("fmHelpMessage"));
    setWindowTitle(Tr("HTML Help Warning"));
    auto* layout = new QVBoxLayout(this);
    auto* memo = new QPlainTextEdit(this);
    memo->setReadOnly(true);
    memo->setPlainText(Tr(" \n"
                          " The help pages of this program could not be found.\n"
                          " They are installed in a folder beside the program.\n"
                          "\n"
                          " To read the help, install the program's help folder again,\n"
                          " or place the help viewer program kivhelp2 in the program folder.\n"));
    layout->addWidget(memo);
    cbDontShow = new QCheckBox(Tr("Do not Show this Message Again"), this);
    layout->addWidget(cbDontShow);
    auto* ok = new QPushButton(Tr("OK"), this);
    ok->setDefault(true);
    layout->addWidget(ok, 0, Qt::AlignRight);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    // This setting lasts beyond the run, unlike HtmlHelpWarned: once it is false, LoadHtmlHelp
    // fails without a message.
    connect(cbDontShow, &QCheckBox::clicked, this,
            [this] { WriteIniBool("Help", "Show HTML Message", !cbDontShow->isChecked()); });
}

}  // namespace core
