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
#include <QClipboard>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDoubleSpinBox>
#include <QDoubleValidator>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QMimeData>
#include <QSpinBox>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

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

namespace {

// A text as a number box shows it once it came in, from Unicode's definition of a decimal
// digit and the signs users type for the decimal point: each digit of any script as its
// ASCII digit, a point, comma, U+066B or the locale's sign as the program's point, anything
// else as it came (for the reader to refuse).
QString InTheProgramsForm(const QString& text)
{
    const QString localeSign = QLocale::system().decimalPoint();
    QString shown;
    for (char32_t c : text.toUcs4()) {
        const QString one = QString::fromUcs4(&c, 1);
        if (QChar::category(c) == QChar::Number_DecimalDigit)
            shown += QChar(u'0' + QChar::digitValue(c));
        else if (c == u'.' || c == u',' || c == 0x066B || one == localeSign)
            shown += u'.';
        else
            shown += one;
    }
    return shown;
}

// The ways a text comes into a box otherwise than key by key; each empties the box first.
struct Entry {
    const char* name;
    std::function<void(QWidget&, QLineEdit&, const QString&)> enter;  // the box and its editor
};
const Entry kOtherEntries[] = {
    {"pasted",
     [](QWidget& box, QLineEdit& editor, const QString& text) {
         editor.clear();
         QApplication::clipboard()->setText(text);
         QKeyEvent paste(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier);
         QApplication::sendEvent(&box, &paste);
     }},
    {"dropped",
     [](QWidget&, QLineEdit& editor, const QString& text) {
         editor.clear();
         QMimeData data;
         data.setText(text);
         // As a drag ends over the box: it enters, then drops.
         QDragEnterEvent enter(QPoint(2, 2), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
         QDropEvent drop(QPointF(2, 2), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
         QApplication::sendEvent(&editor, &enter);
         QApplication::sendEvent(&editor, &drop);
     }},
    {"committed",
     [](QWidget& box, QLineEdit& editor, const QString& text) {
         editor.clear();
         QInputMethodEvent commit;
         commit.setCommitString(text);
         QApplication::sendEvent(&box, &commit);
     }},
};

// One of each kind of number box, shown (Qt hands a drop to a shown box only), with room
// for any text.
struct NumberBox {
    const char* name;
    bool validated;  // Qt's own validator may refuse a text whole
    std::function<std::unique_ptr<QWidget>()> make;
};

QLineEdit& EditorOf(QWidget& box)
{
    if (auto* edit = qobject_cast<QLineEdit*>(&box)) return *edit;
    return *box.findChild<QLineEdit*>();
}

template <typename Box>
std::unique_ptr<QWidget> Shown(std::unique_ptr<Box> box)
{
    box->show();
    EditorOf(*box).setMaxLength(30);
    return box;
}

std::unique_ptr<QWidget> PictureBox(const char* picture)
{
    auto edit = std::make_unique<core::TdpnLEdit>();
    edit->SetPicture(picture);
    return Shown(std::move(edit));
}

const NumberBox kNumberBoxes[] = {
    {"decimal box", false,
     [] {
         auto edit = std::make_unique<QLineEdit>();
         core::MarkDecimalBox(*edit);
         return Shown(std::move(edit));
     }},
    {"decimal list", false,
     [] {
         auto combo = std::make_unique<QComboBox>();
         combo->setEditable(true);
         core::MarkDecimalBox(*combo);
         return Shown(std::move(combo));
     }},
    {"numeric picture", false, [] { return PictureBox("numeric"); }},
    {"posfloatspace picture", false, [] { return PictureBox("posfloatspace"); }},
    {"posint picture", false, [] { return PictureBox("posint"); }},
    {"numeric picture list", false,
     [] {
         auto combo = std::make_unique<core::TDpnComboBox>();
         combo->setEditable(true);
         combo->SetPicture("numeric");
         return Shown(std::move(combo));
     }},
    {"decimal validator", true,
     [] {
         auto edit = std::make_unique<QLineEdit>();
         edit->setValidator(new QDoubleValidator(edit.get()));
         return Shown(std::move(edit));
     }},
    {"whole validator", true,
     [] {
         auto edit = std::make_unique<QLineEdit>();
         edit->setValidator(new QIntValidator(0, 1000000, edit.get()));
         return Shown(std::move(edit));
     }},
    {"decimal spin box", true,
     [] {
         auto spin = std::make_unique<QDoubleSpinBox>();
         spin->setRange(0, 1000000);
         return Shown(std::move(spin));
     }},
    {"whole spin box", true,
     [] {
         auto spin = std::make_unique<QSpinBox>();
         spin->setRange(0, 1000000);
         return Shown(std::move(spin));
     }},
};

}  // namespace

// Pasted, dropped or committed, a text enters every kind of number box as its keys
// typed one by one would: the box shows the number its reader reads. A pasted "1,000" shows
// as "1.000", the one it is read as, not as a "1,000" read as 1; a German "1.000,5" shows as
// "1.000.5", which its reader refuses. A box that validates shows such a text so or refuses
// it whole, and takes a number that is one in the program's form ("۴۵٫۵", "١٢٥٠").
TEST(DecimalSigns, TextEnteringOtherwiseThanByKeysShowsAsTheKeysWould)
{
    SCOPED_TRACE("system locale " + QLocale::system().name().toStdString());
    QLocale grouping = QLocale::system();
    grouping.setNumberOptions(QLocale::DefaultNumberOptions);
    const QString persianDecimal = QStringLiteral("\u06F4\u06F5\u066B\u06F5");
    const QString arabicWhole = QStringLiteral("\u0661\u0662\u0665\u0660");
    const QString texts[] = {
        "1,000",        "1.000,5",   "1,000.5", grouping.toString(1000000), grouping.toString(1000.5, 'f', 1),
        persianDecimal, arabicWhole, "12 km"};
    for (const NumberBox& kind : kNumberBoxes) {
        for (const Entry& entry : kOtherEntries) {
            for (const QString& text : texts) {
                SCOPED_TRACE(std::string(kind.name) + ", " + entry.name + " '" + S(text) + "'");
                const std::unique_ptr<QWidget> box = kind.make();
                QLineEdit& editor = EditorOf(*box);
                if (entry.name == std::string("dropped") && !editor.acceptDrops()) continue;
                entry.enter(*box, editor, text);
                const QString expected = InTheProgramsForm(text);
                if (!kind.validated) {
                    EXPECT_EQ(editor.text(), expected);
                    continue;
                }
                // A validating box shows the text in the program's form or refuses it whole.
                if (editor.text() != expected) {
                    EXPECT_EQ(editor.text(), "") << "set as it came";
                }
                const bool takesDecimals = std::string(kind.name).find("decimal") == 0;
                if (text == arabicWhole || (text == persianDecimal && takesDecimals)) {
                    EXPECT_EQ(editor.text(), expected);
                }
            }
        }
    }
}

// A picture box takes the number rule while its picture is a number picture: a zone box that
// takes letters for one grid keeps a pasted text as it came, and rewrites it once it takes a
// number.
TEST(DecimalSigns, APictureBoxRewritesEnteredTextWhileItsPictureIsANumberPicture)
{
    core::TdpnLEdit zone;
    zone.SetPicture("uppercase");
    zone.show();
    QApplication::clipboard()->setText(QStringLiteral("3,\u0665"));
    zone.paste();
    EXPECT_EQ(zone.text(), QStringLiteral("3,\u0665"));
    zone.SetPicture("posint");
    zone.clear();
    zone.paste();
    EXPECT_EQ(zone.text(), "3.5");
}
