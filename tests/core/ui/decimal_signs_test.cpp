// A decimal typed the program's way (a point) or the user's (a comma, the Arabic decimal
// separator, the sign of the locale the run is in) into any of the program's number boxes
// gives a text the box's readers read as the number typed, and the boxes show numbers in
// the program's form. The Locale.* runs repeat it under a decimal comma and under "٫".
#include "core/string_helpers.h"
#include "core/ui/input_pictures.h"
#include "core/ui/labelled_controls.h"
#include "core/ui/number_boxes.h"
#include "platform/ui/qt_text.h"

#include <QApplication>
#include <QDateTimeEdit>
#include <QDoubleSpinBox>
#include <QDoubleValidator>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QSpinBox>
#include <gtest/gtest.h>

namespace {

void TypeKeys(QWidget* w, const QString& chars)
{
    for (QChar c : chars) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &press);
    }
}

// One and a half as users type it: with the point, the comma, the Arabic decimal separator
// and the sign of the system locale.
QStringList TypedOneAndAHalf()
{
    return {"1.5", "1,5", QStringLiteral("1\u066B5"), "1" + QLocale::system().decimalPoint() + "5"};
}

std::string S(const QString& text) { return platform::FromQString(text); }

}  // namespace

TEST(DecimalSigns, EveryNumberPictureGivesItsReadersTheTypedNumber)
{
    SCOPED_TRACE("system locale " + QLocale::system().name().toStdString());
    for (const char* picture : {"numeric", "posfloat", "posfloatspace"}) {
        for (const QString& typed : TypedOneAndAHalf()) {
            SCOPED_TRACE(std::string(picture) + " " + typed.toStdString());
            core::TdpnLEdit edit;
            edit.SetPicture(picture);
            edit.setMaxLength(15);
            TypeKeys(&edit, typed);
            EXPECT_EQ(edit.text(), "1.5");
            double strict = 0;
            EXPECT_TRUE(core::TryStrToFloat(S(edit.text()), strict));
            EXPECT_EQ(strict, 1.5);
            EXPECT_EQ(core::TextToFloat(S(edit.text())), 1.5);  // the lenient reader of some boxes
        }
    }
    // A sign, and minutes and seconds with a blank, keep their places.
    core::TdpnLEdit edit;
    edit.SetPicture("numeric");
    TypeKeys(&edit, "-0,25");
    EXPECT_EQ(edit.text(), "-0.25");
    edit.SetPicture("posfloatspace");
    edit.clear();
    TypeKeys(&edit, QStringLiteral("30 1\u066B5"));
    EXPECT_EQ(edit.text(), "30 1.5");
    // An editable list with the number picture.
    core::TDpnComboBox combo;
    combo.setEditable(true);
    combo.SetPicture("numeric");
    TypeKeys(&combo, "1,5");
    EXPECT_EQ(combo.currentText(), "1.5");
    // Pasted text is left as it came: "1,500" may hold a digit group, and the strict reader
    // refuses it rather than read another number.
    edit.SetPicture("numeric");
    edit.clear();
    edit.insert("1,500");
    double value = 0;
    EXPECT_FALSE(core::TryStrToFloat(S(edit.text()), value));
}

TEST(DecimalSigns, SpinBoxesAndValidatedEditsShowAndTakeTheProgramsForm)
{
    SCOPED_TRACE("system locale " + QLocale::system().name().toStdString());
    QDoubleSpinBox spin;
    spin.setDecimals(2);
    spin.setRange(-2000, 2000);
    spin.ensurePolished();
    spin.setValue(-1234.5);
    EXPECT_EQ(spin.text(), "-1234.50");  // C digits and sign, the point, no digit group
    for (const QString& typed : TypedOneAndAHalf()) {
        SCOPED_TRACE(typed.toStdString());
        spin.selectAll();
        TypeKeys(&spin, typed);
        spin.interpretText();
        EXPECT_EQ(spin.value(), 1.5);
    }
    int at = 0;
    QString pasted = "1,5";
    EXPECT_NE(spin.validate(pasted, at), QValidator::Acceptable) << spin.valueFromText(pasted);  // not 15

    QSpinBox whole;
    whole.setRange(0, 100000);
    whole.ensurePolished();
    whole.setValue(12345);
    EXPECT_EQ(whole.text(), "12345");

    // A line edit with a number validator: the MapCreate adjustment's kind.
    QLineEdit edit;
    edit.setValidator(new QDoubleValidator(&edit));
    edit.ensurePolished();
    for (const QString& typed : TypedOneAndAHalf()) {
        SCOPED_TRACE(typed.toStdString());
        edit.clear();
        TypeKeys(&edit, typed);
        EXPECT_EQ(edit.text(), "1.5");
        EXPECT_TRUE(edit.hasAcceptableInput());
    }
    QLineEdit count;
    count.setValidator(new QIntValidator(0, 1000000, &count));
    count.ensurePolished();
    QString grouped = "1.000";
    EXPECT_NE(count.validator()->validate(grouped, at), QValidator::Acceptable);

    // A date keeps the user's form.
    QDateTimeEdit date;
    date.ensurePolished();
    EXPECT_EQ(date.locale(), QLocale());
}
