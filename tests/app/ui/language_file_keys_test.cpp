// Under a language file that holds the program's texts only as the program writes them (a
// list item with the blanks that sort it first, a filter description with its patterns): a
// text looked up in another form would stay English.
#include "app/ui/config_form.h"
#include "app/ui/main_form.h"
#include "platform/ui/qt_dialogs.h"
#include "tests/support/program_fixture.h"
#include "ui_fmConfig.h"

#include <QTranslator>
#include <gtest/gtest.h>

#include <map>

namespace {

// A language file that knows a few texts of the program's common context and nothing else.
class KnownTextsTranslator : public QTranslator {
public:
    explicit KnownTextsTranslator(std::map<QString, QString> texts) : texts_(std::move(texts)) {}
    QString translate(const char* context, const char* sourceText, const char*, int) const override
    {
        if (!sourceText || QLatin1String(context) != QLatin1String("Resources")) return {};
        const auto it = texts_.find(QString::fromUtf8(sourceText));
        return it == texts_.end() ? QString() : it->second;
    }
    bool isEmpty() const override { return false; }

private:
    std::map<QString, QString> texts_;
};

class LanguageFileKeys : public testsupport::ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        QCoreApplication::installTranslator(&translator_);
    }
    void TearDown() override
    {
        QCoreApplication::removeTranslator(&translator_);
        ProgramTest::TearDown();
    }

    KnownTextsTranslator translator_{{{"Map Files (*.map)", "Archivos de mapa (*.map)"},
                                      {" North & East (NE)", " Norte y Este (NE)"},
                                      {" South & West (SW)", " Sur y Oeste (SO)"}}};
};

TEST_F(LanguageFileKeys, TextsAreLookedUpAsTheProgramWritesThem)
{
    EXPECT_EQ(platform::QtNameFilters("Map Files (*.map)|*.map|All Files (*.*)|*.*"),
              (QStringList{"Archivos de mapa (*.map)", "All Files (*.*)"}));

    app::TfmConfig config;
    EXPECT_EQ(config.ui->cbMapRegion->itemText(0), " Norte y Este (NE)");
    EXPECT_EQ(config.ui->cbMapRegion->itemText(3), " Sur y Oeste (SO)");
}

}  // namespace
