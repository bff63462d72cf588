// "Area Calculation" from the main menu on the demo map: the Clear button takes a narrow font
// in the languages whose caption for it is long.
#include "core/command_registry.h"
#include "core/globals.h"
#include "core/ui/form_registry.h"
#include "tests/support/program_fixture.h"

#include <QPushButton>
#include <gtest/gtest.h>

namespace {

using AreaCalculation = testsupport::DemoMapTest;

TEST_F(AreaCalculation, ClearIsNarrowInItalianAndFinnish)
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
        EXPECT_EQ(clear->font().family() == "Arial Narrow", c.narrow);
        window->close();  // freed: the next language builds it anew
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

}  // namespace
