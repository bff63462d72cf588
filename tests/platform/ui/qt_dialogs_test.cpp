// The Qt message boxes: titled with the program's name and framed as dialogs with a close
// button only. The file dialogs: each option of a dialog reaches the chooser the user sees
// (save or open, one file or several, overwrite question, must-exist check, extension,
// filter, its descriptions in the language), and what the user picks comes back.
#include "platform/ui/qt_dialogs.h"
#include "tests/support/pseudo_translation.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QSet>
#include <QTimer>
#include <gtest/gtest.h>

#include <deque>
#include <functional>

namespace {

struct Seen {
    QString title;
    Qt::WindowFlags flags;
};

// Runs the call while a timer notes the message box it opens and closes it.
Seen SeenBox(const std::function<void()>& open)
{
    Seen seen;
    QTimer::singleShot(0, [&seen] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        seen = {box->windowTitle(), box->windowFlags()};
        box->reject();
    });
    open();
    return seen;
}

// Under a language a filter's descriptions are the language's; its patterns stay as written.
TEST(QtDialogs, FilterDescriptionsAreInTheLanguage)
{
    const testsupport::PseudoLanguage language;
    EXPECT_EQ(platform::QtNameFilters("Map Files (*.map)|*.map|All Files (*.*)|*.*"),
              (QStringList{QString::fromUtf8("[M\u00e0p F\u00ecl\u00e9s] (*.map)"),
                           QString::fromUtf8("[\u00c0ll F\u00ecl\u00e9s] (*.*)")}));
}

TEST(QtDialogs, MessageBoxesHaveTheProgramTitleAndNoMinimiseOrMaximise)
{
    platform::QtDialogs dialogs;
    const Seen message = SeenBox([&] { dialogs.ShowMessage("hello"); });
    const Seen question = SeenBox([&] {
        dialogs.MessageDlg("sure?", platform::MsgDlgType::Custom, platform::mbYes | platform::mbNo, "");
    });
    for (const Seen& s : {message, question}) {
        EXPECT_EQ(s.title, "Trovimapper");
        EXPECT_TRUE(s.flags & Qt::CustomizeWindowHint);
        EXPECT_FALSE(s.flags & Qt::WindowMinimizeButtonHint);
        EXPECT_FALSE(s.flags & Qt::WindowMaximizeButtonHint);
        EXPECT_TRUE(s.flags & Qt::WindowCloseButtonHint);
    }
}

// Answers the modal windows as they come up, one step each, in order; a window a step
// does not expect fails the test. A window shown again (a dialog asked again) is a new step;
// one that stays shown after its answer (a chooser under the question its answer opened,
// until it closes) is not.
class ModalScript : public QObject {
public:
    using FileStep = std::function<void(QFileDialog&)>;
    void File(FileStep step) { steps_.push_back({std::move(step), {}}); }
    void Message(std::function<void(QMessageBox&)> step) { steps_.push_back({{}, std::move(step)}); }
    void Start()
    {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] { Next(); });
        timer_.start();
    }
    bool Done() const { return steps_.empty(); }

private:
    struct Step {
        FileStep file;
        std::function<void(QMessageBox&)> message;
    };
    void Next()
    {
        QWidget* top = QApplication::activeModalWidget();
        if (!top || answered_.contains(top)) return;
        top->installEventFilter(this);
        QObject::connect(top, &QObject::destroyed, this, [this, top] { answered_.remove(top); });
        answered_.insert(top);
        const Step step = steps_.empty() ? Step{} : steps_.front();
        auto* box = qobject_cast<QMessageBox*>(top);
        auto* chooser = qobject_cast<QFileDialog*>(top);
        // Later, out of the timer: the answer may open a window of its own.
        if (box && step.message) {
            steps_.pop_front();
            QTimer::singleShot(0, box, [box, step] { step.message(*box); });
        } else if (chooser && step.file) {
            steps_.pop_front();
            QTimer::singleShot(0, chooser, [chooser, step] { step.file(*chooser); });
        } else {
            ADD_FAILURE() << "unexpected window " << top->metaObject()->className();
            steps_.clear();
            if (auto* dialog = qobject_cast<QDialog*>(top)) QTimer::singleShot(0, dialog, &QDialog::reject);
        }
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Hide) answered_.remove(static_cast<QWidget*>(watched));
        return false;
    }
    std::deque<Step> steps_;
    QSet<QWidget*> answered_;  // shown and answered, not hidden since
    QTimer timer_;
};

struct FileDialogsTest : testing::Test {
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        for (const char* name : {"a.usr", "b.usr"}) {
            QFile f(dir.filePath(name));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
    }
    std::string Path(const char* name) const { return dir.filePath(name).toStdString(); }
    // Types the name into the chooser's file name box and presses its Open or Save button.
    static void Pick(QFileDialog& chooser, const QString& name)
    {
        auto* edit = chooser.findChild<QLineEdit*>("fileNameEdit");
        ASSERT_NE(edit, nullptr);
        edit->setText(name);
        static_cast<QDialog&>(chooser).accept();
    }
    QTemporaryDir dir;
    platform::QtDialogs dialogs;
    ModalScript script;
};

// A save dialog that may only replace a file: a new name is refused with the system's
// message and the dialog asked again; the existing file is taken after the overwrite
// question. Its filter and extension are those set.
TEST_F(FileDialogsTest, ASaveDialogThatMustReplaceAFileRefusesANewName)
{
    platform::FileDialog d;
    d.kind = platform::FileDialog::Kind::Save;
    d.Title = "Save Lowrance USR File";
    d.Filter = "Lowrance Files (*.usr)|*.usr";
    d.DefaultExt = "usr";
    d.Options = platform::ofOverwritePrompt | platform::ofFileMustExist;
    d.SetInitialDir(dir.path().toStdString());
    script.File([&](QFileDialog& chooser) {
        EXPECT_EQ(chooser.windowTitle(), "Save Lowrance USR File");
        EXPECT_EQ(chooser.acceptMode(), QFileDialog::AcceptSave);
        EXPECT_FALSE(chooser.testOption(QFileDialog::DontConfirmOverwrite));
        EXPECT_EQ(chooser.defaultSuffix(), "usr");
        EXPECT_EQ(chooser.nameFilters(), QStringList{"Lowrance Files (*.usr)"});
        Pick(chooser, dir.filePath("new.usr"));
    });
    script.Message([](QMessageBox& box) {
        EXPECT_TRUE(box.text().contains("File not found.")) << box.text().toStdString();
        box.accept();
    });
    script.File([&](QFileDialog& chooser) { Pick(chooser, dir.filePath("a.usr")); });
    script.Message([](QMessageBox& box) {
        ASSERT_NE(box.button(QMessageBox::Yes), nullptr) << box.text().toStdString();
        box.button(QMessageBox::Yes)->click();
    });
    script.Start();
    const platform::FileDialogAnswer answer = dialogs.RunFileDialog(d);
    EXPECT_TRUE(script.Done());
    ASSERT_TRUE(answer.accepted);
    EXPECT_EQ(answer.files, std::vector<std::string>{Path("a.usr")});
}

// Without the overwrite prompt an existing file is taken at once; with only the prompt a
// new name is taken as it stands.
TEST_F(FileDialogsTest, TheOverwriteQuestionComesOnlyWithItsOption)
{
    platform::FileDialog d;
    d.kind = platform::FileDialog::Kind::Save;
    d.Filter = "Lowrance Files (*.usr)|*.usr";
    d.Options = 0;
    d.SetInitialDir(dir.path().toStdString());
    script.File([&](QFileDialog& chooser) {
        EXPECT_TRUE(chooser.testOption(QFileDialog::DontConfirmOverwrite));
        Pick(chooser, dir.filePath("b.usr"));
    });
    script.Start();
    platform::FileDialogAnswer answer = dialogs.RunFileDialog(d);
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(answer.files, std::vector<std::string>{Path("b.usr")});

    d.Options = platform::ofOverwritePrompt;
    script.File([&](QFileDialog& chooser) { Pick(chooser, dir.filePath("c.usr")); });
    answer = dialogs.RunFileDialog(d);
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(answer.files, std::vector<std::string>{Path("c.usr")});
}

// An open dialog with multi-select gives every file picked; one with must-exist takes one
// existing file; the filter the user leaves chosen comes back as its 1-based index.
// Names beyond ASCII cross to the chooser and back as the file system's bytes: the dialog
// starts in the folder of the given name, and the picked file and folder come back so that
// the program opens them.
TEST_F(FileDialogsTest, NamesBeyondAsciiComeBackAsTheFileSystemNamesThem)
{
    const QString folder = dir.filePath(QString::fromUtf8("\xD0\x9A\xD0\xB0\xD1\x80\xD1\x82\xD1\x8B \xC3\xB8"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString file = folder + QString::fromUtf8("/caf\xC3\xA9.map");
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    platform::FileDialog d;
    d.kind = platform::FileDialog::Kind::Open;
    d.Filter = "Map Files (*.map)|*.map";
    d.Options = platform::ofFileMustExist;
    d.FileName = file.toStdString();
    script.File([&](QFileDialog& chooser) {
        EXPECT_EQ(chooser.directory().absolutePath(), folder);
        Pick(chooser, file);
    });
    script.Start();
    const platform::FileDialogAnswer answer = dialogs.RunFileDialog(d);
    EXPECT_TRUE(script.Done());
    ASSERT_TRUE(answer.accepted);
    EXPECT_EQ(answer.files, std::vector<std::string>{file.toStdString()});

    std::string chosen = dir.path().toStdString();
    script.File([&](QFileDialog& chooser) { Pick(chooser, folder); });
    script.Start();
    ASSERT_TRUE(dialogs.SelectFolder("Folder", chosen));
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(chosen, folder.toStdString());
}

TEST_F(FileDialogsTest, OpenDialogsTakeOneExistingFileOrSeveral)
{
    platform::FileDialog d;
    d.Filter = "Lowrance Files (*.usr)|*.usr|All Files (*.*)|*.*";
    d.FilterIndex = 2;
    d.Options = platform::ofAllowMultiSelect | platform::ofEnableSizing;
    d.SetInitialDir(dir.path().toStdString());
    script.File([&](QFileDialog& chooser) {
        EXPECT_EQ(chooser.acceptMode(), QFileDialog::AcceptOpen);
        EXPECT_EQ(chooser.fileMode(), QFileDialog::ExistingFiles);
        EXPECT_EQ(chooser.selectedNameFilter(), "All Files (*.*)");
        Pick(chooser, "\"a.usr\" \"b.usr\"");
    });
    script.Start();
    platform::FileDialogAnswer answer = dialogs.RunFileDialog(d);
    EXPECT_TRUE(script.Done());
    ASSERT_TRUE(answer.accepted);
    EXPECT_EQ(answer.files, (std::vector<std::string>{Path("a.usr"), Path("b.usr")}));
    EXPECT_EQ(answer.filterIndex, 2);

    d.FilterIndex = 1;
    d.Options = platform::ofFileMustExist | platform::ofEnableSizing;
    script.File([&](QFileDialog& chooser) {
        EXPECT_EQ(chooser.fileMode(), QFileDialog::ExistingFile);
        EXPECT_EQ(chooser.selectedNameFilter(), "Lowrance Files (*.usr)");
        Pick(chooser, dir.filePath("b.usr"));
    });
    answer = dialogs.RunFileDialog(d);
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(answer.files, std::vector<std::string>{Path("b.usr")});
    EXPECT_EQ(answer.filterIndex, 1);

    // Cancelled: nothing chosen, the filter index kept.
    d.FilterIndex = 2;
    script.File([](QFileDialog& chooser) { chooser.reject(); });
    answer = dialogs.RunFileDialog(d);
    EXPECT_FALSE(answer.accepted);
    EXPECT_TRUE(answer.files.empty());
    EXPECT_EQ(answer.filterIndex, 2);
}

}  // namespace
