// Digits typed with a keyboard that types its own script's (Devanagari, Persian, Thai ...
// number rows, full-width input) enter every number box as the ASCII digits its readers
// read, and what is no decimal digit is not taken for one.
#include "core/string_helpers.h"
#include "core/ui/labelled_controls.h"
#include "core/ui/number_boxes.h"
#include "platform/ui/qt_text.h"
#include "tests/support/digit_scripts.h"

#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QDoubleValidator>
#include <QInputMethodEvent>
#include <QIntValidator>
#include <QLineEdit>
#include <QSpinBox>
#include <gtest/gtest.h>

using testsupport::DigitScript;
using testsupport::InDigitScript;
using testsupport::kDigitScripts;
using testsupport::TypeEachKey;

namespace {

std::string EngineText(const QString& text) { return platform::FromQString(text); }

}  // namespace

TEST(TypedDigits, EveryNumberPictureTakesTheDigitsOfEveryScript)
{
    const struct {
        const char* picture;
        const char* kept;  // of "-12 3.5" typed
    } pictures[] = {{"numeric", "-123.5"}, {"integer", "-1235"},        {"posint", "1235"},
                    {"posfloat", "123.5"}, {"posfloatspace", "12 3.5"}, {"normal", nullptr}};
    for (const DigitScript& script : kDigitScripts) {
        SCOPED_TRACE(script.name);
        const QString typed = InDigitScript(script, "-12 3.5");
        for (const auto& p : pictures) {
            SCOPED_TRACE(p.picture);
            core::TdpnLEdit edit;
            edit.SetPicture(p.picture);
            edit.setMaxLength(20);
            TypeEachKey(&edit, typed);
            EXPECT_EQ(edit.text(), p.kept ? QString(p.kept) : typed);  // a text box keeps what was typed
        }
        core::TDpnComboBox combo;
        combo.setEditable(true);
        combo.SetPicture("numeric");
        TypeEachKey(&combo, InDigitScript(script, "-12.5"));
        EXPECT_EQ(combo.currentText(), "-12.5");
        double value = 0;
        EXPECT_TRUE(core::TryStrToFloat(EngineText(combo.currentText()), value));
        EXPECT_EQ(value, -12.5);
    }
}

TEST(TypedDigits, SpinBoxesValidatedEditsAndDecimalBoxesTakeTheDigitsOfEveryScript)
{
    for (const DigitScript& script : kDigitScripts) {
        SCOPED_TRACE(script.name);
        QSpinBox whole;
        whole.setRange(0, 100000);
        whole.ensurePolished();
        whole.selectAll();
        TypeEachKey(&whole, InDigitScript(script, "1250"));
        whole.interpretText();
        EXPECT_EQ(whole.value(), 1250);

        QDoubleSpinBox spin;
        spin.setRange(-2000, 2000);
        spin.ensurePolished();
        spin.selectAll();
        TypeEachKey(&spin, InDigitScript(script, "-12.5"));
        spin.interpretText();
        EXPECT_EQ(spin.value(), -12.5);

        QLineEdit count;
        count.setValidator(new QIntValidator(0, 100000, &count));
        count.ensurePolished();
        TypeEachKey(&count, InDigitScript(script, "1250"));
        EXPECT_EQ(count.text(), "1250");
        EXPECT_TRUE(count.hasAcceptableInput());

        QLineEdit real;
        real.setValidator(new QDoubleValidator(&real));
        real.ensurePolished();
        TypeEachKey(&real, InDigitScript(script, "12.5"));
        EXPECT_EQ(real.text(), "12.5");
        EXPECT_TRUE(real.hasAcceptableInput());

        // Plain boxes read with the lenient reader: a digit left in its script would end the
        // number there ("9०" read as 9) or leave none (read as 0).
        QLineEdit plain;
        core::MarkDecimalBox(plain);
        QComboBox list;
        list.setEditable(true);
        core::MarkDecimalBox(list);
        TypeEachKey(&plain, InDigitScript(script, "90.5"));
        TypeEachKey(&list, InDigitScript(script, "90.5"));
        EXPECT_EQ(plain.text(), "90.5");
        EXPECT_EQ(list.currentText(), "90.5");
        EXPECT_EQ(core::TextToFloat(EngineText(plain.text())), 90.5);

        // A box that is no number box keeps the script's digits.
        QLineEdit text;
        TypeEachKey(&text, InDigitScript(script, "12"));
        EXPECT_EQ(text.text(), InDigitScript(script, "12"));
    }
}

// Text an input method commits (a whole number at once, in the script's digits, with the
// Arabic decimal separator) enters a spin box and a validated edit as the same keys typed
// would: their validators would refuse it whole, and the box keep its number unseen.
TEST(TypedDigits, TextCommittedByAnInputMethodEntersAsTyped)
{
    const auto commit = [](QWidget* box, const QString& text) {
        QInputMethodEvent event;
        event.setCommitString(text);
        QApplication::sendEvent(box, &event);
    };
    for (const DigitScript& script : kDigitScripts) {
        SCOPED_TRACE(script.name);
        const QString typed = InDigitScript(script, "-12") + QChar(0x066B) + InDigitScript(script, "5");
        QDoubleSpinBox spin;
        spin.setRange(-2000, 2000);
        spin.ensurePolished();
        spin.selectAll();
        commit(&spin, typed);
        spin.interpretText();
        EXPECT_EQ(spin.value(), -12.5);

        QSpinBox whole;
        whole.setRange(0, 100000);
        whole.ensurePolished();
        whole.selectAll();
        commit(&whole, InDigitScript(script, "1250"));
        whole.interpretText();
        EXPECT_EQ(whole.value(), 1250);

        QLineEdit real;
        real.setValidator(new QDoubleValidator(&real));
        real.ensurePolished();
        commit(&real, typed);
        EXPECT_EQ(real.text(), "-12.5");
        EXPECT_TRUE(real.hasAcceptableInput());
    }
}

// Number forms that are no decimal digits, though Unicode gives some a digit value: a
// superscript, a circled number, a Roman numeral, a fraction; and a lone sign or point.
TEST(TypedDigits, WhatIsNoDecimalDigitIsNotTakenForOne)
{
    const QString notDigits = QStringLiteral("\u00B2\u2460\u216B\u00BD\u2079");
    for (const char* picture : {"posint", "integer", "posfloat", "numeric"}) {
        SCOPED_TRACE(picture);
        core::TdpnLEdit edit;
        edit.SetPicture(picture);
        TypeEachKey(&edit, notDigits);
        EXPECT_EQ(edit.text(), "");
    }
    QSpinBox whole;
    whole.setRange(0, 100000);
    whole.ensurePolished();
    whole.setValue(7);
    whole.selectAll();
    TypeEachKey(&whole, notDigits);
    whole.interpretText();
    EXPECT_EQ(whole.value(), 7);

    // A lone point or sign: the decimal spin box keeps its number, the validated edit's text
    // is not acceptable, the plain box's value is refused.
    for (const char* lone : {".", "-"}) {
        SCOPED_TRACE(lone);
        QDoubleSpinBox spin;
        spin.setRange(-2000, 2000);
        spin.ensurePolished();
        spin.setValue(3.5);
        spin.selectAll();
        TypeEachKey(&spin, lone);
        spin.interpretText();
        EXPECT_EQ(spin.value(), 3.5);
        QLineEdit real;
        real.setValidator(new QDoubleValidator(&real));
        real.ensurePolished();
        TypeEachKey(&real, lone);
        EXPECT_FALSE(real.hasAcceptableInput());
        QLineEdit plain;
        core::MarkDecimalBox(plain);
        TypeEachKey(&plain, lone);
        double value = 99;
        EXPECT_FALSE(core::TryTextToNumber(EngineText(plain.text()), value));
    }
}
