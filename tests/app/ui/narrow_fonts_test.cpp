// Controls whose captions are long in some languages take a narrow font there, in the
// windows as the main window opens them (the demo map loaded).
#include "app/ui/toolbar_customise_form.h"
#include "core/command_registry.h"
#include "core/globals.h"
#include "core/ui/form_registry.h"
#include "tests/support/program_fixture.h"

#include <QCheckBox>
#include <QDialog>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

using NarrowFonts = testsupport::DemoMapTest;

// Reads the family name the widget's font asks for, not the face the system ends up drawing with,
// so the result does not depend on Arial Narrow being installed. A null widget gives false, so a
// control that is not found fails the rows expecting a narrow font instead of crashing.
bool Narrow(const QWidget* w) { return w && w->font().family() == "Arial Narrow"; }

TEST_F(NarrowFonts, AreaCalculationsClearInItalianAndFinnish)
{
    const struct {
        const char* language;
        bool narrow;
    } cases[] = {{"ENG", false}, {"ITA", true}, {"FIN", true}, {"ESP", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        core::TheProgramFiles().LanguageCode = c.language;
        ASSERT_TRUE(core::RunCommand("AreaCalculation1Click"));
        QWidget* window = core::FindForm("fmAreaCalc");
        ASSERT_NE(window, nullptr);
        const auto* clear = window->findChild<QPushButton*>("bClear");
        ASSERT_NE(clear, nullptr);
        EXPECT_EQ(Narrow(clear), c.narrow);
        window->close();  // freed: the next language builds it anew
        // The deletion is deferred, so it is delivered here by hand; otherwise FindForm could
        // still meet the window built for the previous language.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(NarrowFonts, CustomizeToolbarsBoxesInFinnish)
{
    for (const char* language : {"ENG", "ITA", "FIN"}) {
        SCOPED_TRACE(language);
        core::TheProgramFiles().LanguageCode = language;
        bool flow = false, flat = false;
        // Handed over before the command that opens the window. The fonts are copied into the
        // outer flags while the window is open, and both stay false if the handler does not run,
        // which fails the Finnish pass.
        OnNext<app::TfmCustToolbar>([&](app::TfmCustToolbar& window) {
            flow = Narrow(window.cTbFlow);
            flat = Narrow(window.cTbFlat);
            window.findChild<QPushButton*>("bClose")->click();
        });
        ASSERT_TRUE(core::RunCommand("CustomizeToolbar1Click"));
        // Wrapped in std::string so that the text is compared and not the pointers.
        EXPECT_EQ(flow, std::string(language) == "FIN");
        EXPECT_EQ(flat, std::string(language) == "FIN");
    }
}

TEST_F(NarrowFonts, PrintMapsSetupAndGroupsInFinnishAndPrintInDutch)
{
    // The setup button and the two groups share one flag because they change together, while Print
    // has its own: the DUT row expects false for those three and true for Print.
    const struct {
        const char* language;
        bool setupAndGroups, print;
    } cases[] = {{"ENG", false, false}, {"FIN", true, false}, {"DUT", false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        core::TheProgramFiles().LanguageCode = c.language;
        bool setup = false, orientation = false, colour = false, print = false;
        OnNext<QDialog>([&](QDialog& window) {
            // The handler accepts a plain QDialog, so the name confirms that it is the print
            // window.
            ASSERT_EQ(window.objectName(), "fmPrintDRG");
            setup = Narrow(window.findChild<QPushButton*>("bPrintSetup"));
            orientation = Narrow(window.findChild<QWidget*>("rgOrientation"));
            colour = Narrow(window.findChild<QWidget*>("rgObjectColor"));
            print = Narrow(window.findChild<QPushButton*>("bPrint"));
            window.close();
        });
        ASSERT_TRUE(core::RunCommand("PrintDRGMaptoScale1Click"));
        EXPECT_EQ(setup, c.setupAndGroups);
        EXPECT_EQ(orientation, c.setupAndGroups);
        EXPECT_EQ(colour, c.setupAndGroups);
        EXPECT_EQ(print, c.print);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

}  // namespace
