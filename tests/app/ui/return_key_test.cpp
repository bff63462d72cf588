// Return in a window presses its default button, where it has one, and nothing else: no
// command runs that the user did not choose, no file is written and no other window opens.
#include "core/ui/form_registry.h"
#include "core/ui/help.h"
#include "tests/support/form_walk.h"
#include "tests/support/program_fixture.h"
#include "windows/ui/point_property_dialogs.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDirIterator>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

// The windows with a default button, and which: the only button Return presses.
struct DefaultButton {
    const char* form;
    const char* caption;
};
constexpr DefaultButton kDefaultButtons[] = {
    {"AboutBox", "Close"},      {"fmGetString", "OK"},      {"fmChangePriority", "Save"}, {"fmHelpMessage", "OK"},
    {"fmMtProperties", "Save"}, {"fmPtProperties", "Save"}, {"fmTpProperties", "Save"},
};

// The window whose focus starts on a push button: as the button the user put the focus
// on, it is the one Return presses (the progress window's only control, Cancel).
constexpr DefaultButton kFocusedAtOpening[] = {{"fmCrMapView", "Cancel"}};

template <size_t N>
std::string ButtonOf(const DefaultButton (&table)[N], const std::string& form)
{
    for (const DefaultButton& d : table)
        if (QString(d.form).compare(QString::fromStdString(form), Qt::CaseInsensitive) == 0) return d.caption;
    return "";
}
std::string DefaultOf(const std::string& form) { return ButtonOf(kDefaultButtons, form); }

// Each file of the folder with a digest of its contents.
std::map<QString, QByteArray> FilesIn(const QString& folder)
{
    std::map<QString, QByteArray> files;
    for (QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext();) {
        QFile file(it.next());
        if (file.open(QIODevice::ReadOnly))
            files[it.filePath()] = QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha1);
    }
    return files;
}

std::string Caption(const QAbstractButton& button) { return button.text().remove('&').toStdString(); }

// What one Return did besides pressing buttons.
struct Pressed {
    std::vector<std::string> buttons;  // the captions of the buttons that acted
    std::vector<std::string> others;   // windows opened, messages asked, files written
};

class ReturnKey : public testsupport::DemoMapTest {
protected:
    // Presses Return where the shown window has put the focus.
    Pressed PressReturnIn(QWidget& window)
    {
        window.activateWindow();
        window.raise();
        QCoreApplication::processEvents();
        Pressed pressed;
        const std::set<QWidget*> shown = testsupport::ShownWindows();
        const auto files = FilesIn(dir.path());
        const size_t asked = dialogs.asked.size();
        std::set<QAbstractButton*> buttons;
        for (QWidget* top : QApplication::topLevelWidgets())
            for (QAbstractButton* b : top->findChildren<QAbstractButton*>()) buttons.insert(b);
        std::vector<QMetaObject::Connection> watches;
        for (QAbstractButton* b : buttons)
            watches.push_back(QObject::connect(b, &QAbstractButton::clicked, [&pressed, b] {
                pressed.buttons.push_back(Caption(*b));
            }));
        // A window the key opens in a loop of its own is closed again at once.
        QTimer modal;
        QObject::connect(&modal, &QTimer::timeout, [&pressed, &window] {
            QWidget* front = QApplication::activeModalWidget();
            if (front && front != &window) {
                pressed.others.push_back("window " + front->objectName().toStdString());
                front->close();
            }
        });
        modal.start(20);

        QWidget* target = QApplication::focusWidget();
        if (!target || target->window() != &window) target = &window;
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, "\r");
        QApplication::sendEvent(target, &press);
        QApplication::sendEvent(target, &release);
        QCoreApplication::processEvents();

        for (const auto& c : watches) QObject::disconnect(c);
        for (QWidget* w : testsupport::ShownWindows())
            if (shown.count(w) == 0) pressed.others.push_back("window " + w->objectName().toStdString());
        for (size_t i = asked; i < dialogs.asked.size(); ++i)
            pressed.others.push_back(dialogs.asked[i].kind + " " + dialogs.asked[i].text);
        // A box that takes Return itself commits its text, which some windows keep in the
        // settings at each change: only the data files count here.
        const QString settings = QDir(dir.path()).filePath("trovim.ini");
        const auto after = FilesIn(dir.path());
        for (const auto& [path, digest] : after)
            if (const auto was = files.find(path); path != settings && (was == files.end() || was->second != digest))
                pressed.others.push_back("file " + path.toStdString());
        for (const auto& [path, digest] : files)
            if (after.count(path) == 0) pressed.others.push_back("removed " + path.toStdString());
        return pressed;
    }
};

// A text typed into each editable choice box of the window and ended with Return leaves the
// box's list as it was; the boxes tried are added to tried by their object names.
void ReturnLeavesEveryListAsItWas(QWidget& window, std::set<std::string>& tried)
{
    for (QComboBox* box : window.findChildren<QComboBox*>()) {
        if (!box->isEditable()) continue;
        SCOPED_TRACE(box->objectName().toStdString());
        tried.insert(box->objectName().toStdString());
        QStringList items;
        for (int i = 0; i < box->count(); ++i) items << box->itemText(i);
        const QString shown = box->currentText();
        // The box's own answer to Return, without the handlers a typed text runs.
        box->lineEdit()->setText("typed 7");
        emit box->lineEdit()->returnPressed();
        QStringList after;
        for (int i = 0; i < box->count(); ++i) after << box->itemText(i);
        EXPECT_EQ(after, items);
        const QSignalBlocker quiet(box);
        box->setEditText(shown);
    }
}

// Every window the program makes by name: Return with the focus where the window puts it
// presses the window's default button, or nothing where it has none.
TEST_F(ReturnKey, PressesOnlyTheDefaultButtonInEveryWindow)
{
    std::set<std::string> tried;
    std::set<std::string> typedInto;
    testsupport::WalkBuiltForms(form, [this, &tried, &typedInto](const std::string& name, QWidget& window) {
        const std::string expected =
            DefaultOf(name).empty() ? ButtonOf(kFocusedAtOpening, name) : DefaultOf(name);
        ReturnLeavesEveryListAsItWas(window, typedInto);
        const Pressed pressed = PressReturnIn(window);  // a default button may free the window
        if (expected.empty()) {
            EXPECT_EQ(pressed.buttons, std::vector<std::string>{});
            EXPECT_EQ(pressed.others, std::vector<std::string>{});
        } else {
            tried.insert(name);
            EXPECT_EQ(pressed.buttons, std::vector<std::string>{expected});
        }
    });
    // The windows of the table that the registry makes were tried.
    for (const char* form : {"AboutBox", "fmGetString", "fmChangePriority", "fmMtProperties"})
        EXPECT_EQ(tried.count(QString(form).toUpper().toStdString()), 1u) << form;
    for (const char* box : {"cWpName", "cUnit", "cbmmCompassTrMg", "cDatum", "cGPSModel", "scale"})
        EXPECT_EQ(typedInto.count(box), 1u) << box;
}

// A push button the user has put the focus on is the one Return presses, the default one
// not: Cancel of "Enter Name", whose default is OK.
TEST_F(ReturnKey, PressesTheFocusedButtonRatherThanTheDefault)
{
    QWidget* window = core::GetForm("fmGetString");
    ASSERT_TRUE(window);
    window->show();
    QCoreApplication::processEvents();
    QAbstractButton* cancel = nullptr;
    for (QAbstractButton* b : window->findChildren<QAbstractButton*>())
        if (Caption(*b) == "Cancel") cancel = b;
    ASSERT_TRUE(cancel);
    window->activateWindow();
    cancel->setFocus(Qt::TabFocusReason);
    const Pressed pressed = PressReturnIn(*window);
    EXPECT_EQ(pressed.buttons, std::vector<std::string>{"Cancel"});
}

// The windows made on the spot, not by name, keep the rule: the dialogs with a default
// button press it, also from a box that moves to the next box on Return elsewhere (the
// point's name, the track point's altitude); "Enter Track Log File Name" and "Customize
// Toolbar" have none: Return neither browses for a name nor adds a button.
TEST_F(ReturnKey, WindowsMadeOnTheSpotKeepTheRule)
{
    struct Case {
        const char* form;
        std::function<QWidget*()> make;
    };
    const Case kCases[] = {
        {"fmHelpMessage", [] { return new core::TfmHelpMessage; }},
        {"fmPtProperties", [] { return new windows::TfmPtProperties; }},
        {"fmTpProperties", [] { return new windows::TfmTpProperties; }},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.form);
        const std::unique_ptr<QWidget> window(c.make());
        ASSERT_EQ(window->objectName(), c.form);
        window->show();
        QCoreApplication::processEvents();
        const Pressed pressed = PressReturnIn(*window);
        EXPECT_EQ(pressed.buttons, std::vector<std::string>{DefaultOf(c.form)});
        EXPECT_FALSE(window->isVisible());
    }

    for (const char* item : {"ChangeTrackLogFileName1", "CustomizeToolbar1"}) {
        SCOPED_TRACE(item);
        std::optional<Pressed> pressed;
        QTimer::singleShot(0, [this, &pressed] {
            QWidget* window = QApplication::activeModalWidget();
            ASSERT_TRUE(window);
            pressed = PressReturnIn(*window);
            window->close();
        });
        form->Item(item)->trigger();
        ASSERT_TRUE(pressed);
        EXPECT_EQ(pressed->buttons, std::vector<std::string>{});
        EXPECT_EQ(pressed->others, std::vector<std::string>{});
    }
}

}  // namespace
