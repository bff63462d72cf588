// The function key assignments window.
#include "app/ui/function_keys_form.h"
#include "core/string_helpers.h"

#include "core/globals.h"
#include "core/key_commands.h"
#include "core/settings_keys.h"
#include "core/settings_store.h"
#include "platform/dialogs.h"
#include "platform/profile_file.h"
#include "platform/ui/qt_text.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace app {

TfmFKeys::TfmFKeys(QWidget* parent) : QDialog(parent)
{
    setObjectName("fmFKeys");
    setWindowTitle(platform::ToQString(core::ResourceString("Function Key Assignments")));
    setWindowFlag(Qt::Tool);
    auto* grid = new QGridLayout(this);
    // F1 has no row. Key k sits in grid row k - 2, so F2 is in row 0 and F12 in row 10, which
    // leaves row 11 for the buttons.
    for (int k = 2; k <= 12; ++k) {
        auto* label = new QLabel(QString("F%1").arg(k), this);
        label->setFrameShape(QFrame::Box);
        cFK[k] = new QComboBox(this);
        cFK[k]->setObjectName(QString("cFK%1").arg(k));
        cFK[k]->setMaxVisibleItems(16);
        grid->addWidget(label, k - 2, 0);
        grid->addWidget(cFK[k], k - 2, 1);
    }
    auto* save = new QPushButton(platform::ToQString(core::ResourceString("Save")), this);
    save->setObjectName("bSave");
    auto* cancel = new QPushButton(platform::ToQString(core::ResourceString("Cancel")), this);
    cancel->setObjectName("bCancel");
    grid->addWidget(save, 11, 0);
    grid->addWidget(cancel, 11, 1);
    connect(save, &QPushButton::clicked, this, [this] { bSaveClick(); });
    connect(cancel, &QPushButton::clicked, this, [this] { bCancelClick(); });
    // Runs last because it fills the combo boxes made above.
    FormCreate();
}

void TfmFKeys::FormCreate()
{
    QStringList captions;
    // The command table is read from index 1 up to and including KeyCommandCount.
    for (int i = 1; i <= core::KeyCommandCount; ++i)
        if (core::KeyCommandTable[i].Available == 1) captions << platform::ToQString(core::KeyCommandTable[i].Name);
    captions.sort(Qt::CaseInsensitive);  // as a sorted list box orders its items
    for (int k = 2; k <= 12; ++k) {
        QComboBox* box = cFK[k];
        box->clear();
        box->addItems(captions);
        const QString current =
            platform::ToQString(core::KeyCommandNameByCode(core::TheSettings().FunctionKeyCommands[k]));
        // findText matches the whole caption, case included, by default.
        int index = box->findText(current);
        if (index < 0) {
            // A command not offered (not available) keeps its caption.
            box->addItem(current);
            // The added item goes to the end of this key's box alone: after 40 captions at 0 to
            // 39, it is at 40. Without it the box would show another command, and Save would
            // assign that one.
            index = box->count() - 1;
        }
        box->setCurrentIndex(index);
    }
}

void TfmFKeys::bSaveClick()
{
    // Thirteen slots let the key number be the index; 0 and 1 are not used.
    std::array<int, 13> codes{};
    for (int k = 2; k <= 12; ++k) codes[k] = core::KeyCommandCodeByName(platform::FromQString(cFK[k]->currentText()));
    try {
        // The settings file is loaded whole and then only the eleven key entries are set, so that
        // saving keeps the other settings. The key names count from F2: F2 is FunctionKey[0] and
        // F12 is FunctionKey[10].
        platform::ProfileDocument ini = platform::ProfileDocument::Load(core::SettingsFilePath());
        for (int k = 2; k <= 12; ++k) core::WriteSetting(ini, core::keys::FunctionKey[k - 2], codes[k]);
        ini.Save(core::SettingsFilePath());
    } catch (const std::exception& e) {
        platform::ShowMessage(core::FailureText(e));
        // After a failure the window stays open with the choices still in its boxes, and the
        // assignments in memory are unchanged.
        return;
    }
    // The running program takes the new keys only once the file is saved, so memory does not get
    // ahead of what the next start will read.
    for (int k = 2; k <= 12; ++k) core::TheSettings().FunctionKeyCommands[k] = codes[k];
    accept();
}

}  // namespace app
