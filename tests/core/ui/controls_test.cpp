// The program's own controls: label placement, input pictures, Enter, box label and
// shape painting, colour and image lists, the window roller, the memo's length limit, and
// the typing limit of edit boxes and editable lists that the program fills.
#include "core/ui/box_label.h"
#include "core/ui/color_combo.h"
#include "core/ui/input_pictures.h"
#include "core/ui/labelled_controls.h"
#include "core/ui/memo.h"
#include "core/ui/shapes.h"
#include "core/ui/typing_limit.h"
#include "core/ui/window_roller.h"
#include "platform/scripted_dialogs.h"
#include "tests/support/typed_keys.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTextCursor>
#include <QToolButton>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <optional>
#include <random>

using namespace core;

namespace {

QFont PixelFont(int px)
{
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPixelSize(px);
    return f;
}

}  // namespace

TEST(CaptionLabel, LeftLabelsWrapOnlyWhenLongAndShortOfRoom)
{
    struct Case {
        const char* caption;
        int pixelSize;
        bool wrapped;
    } cases[] = {{"Waypoint Name", 7, true}, {"Longitude", 16, false}};
    for (const Case& c : cases) {
        QWidget form;
        form.setFont(PixelFont(c.pixelSize));
        core::TdpnLEdit edit(&form);
        edit.setGeometry(40, 50, 100, 20);
        edit.SetLabelCaption(c.caption);
        const QLabel* label = edit.Caption().Label();
        const QFontMetrics fm(label->font());
        ASSERT_GT(fm.horizontalAdvance(c.caption), 34) << "the font must leave the label short of room";
        EXPECT_EQ(label->wordWrap(), c.wrapped) << c.caption;
        EXPECT_EQ(label->geometry().right() + 1, 40 - 6) << c.caption;  // 6 pixels left of the edit
        if (c.wrapped) {
            EXPECT_GE(label->x(), 2);
            EXPECT_LE(label->width(), 32);
            EXPECT_GT(label->height(), fm.height());
        } else {
            EXPECT_LT(label->x(), 0);
        }
        // Centred on the edit, halves dropped toward zero.
        EXPECT_EQ(label->y(), 50 + (20 - label->height()) / 2) << c.caption;
    }
}

TEST(CaptionLabel, FollowsMovesAlignmentAndGap)
{
    QWidget form;
    form.show();
    core::TDpnComboBox combo(&form);
    combo.show();
    combo.SetLabelCaption("Make");
    combo.move(100, 80);
    const QLabel* label = combo.Caption().Label();
    EXPECT_EQ(label->parentWidget(), &form);
    EXPECT_EQ(label->geometry().right() + 1, 100 - 6);
    combo.SetLabelAlignment(1);
    EXPECT_EQ(label->x(), 100);
    EXPECT_EQ(label->geometry().bottom() + 1, 80 - 6);
    EXPECT_THROW(
        {
            try {
                combo.SetGap(-1);
            } catch (const std::invalid_argument& e) {
                EXPECT_STREQ(e.what(), "Displayment must be positive.");
                throw;
            }
        },
        std::invalid_argument);
    EXPECT_EQ(combo.GetGap(), 6);
    combo.SetGap(0);
    EXPECT_EQ(label->geometry().bottom() + 1, 80);
    combo.hide();
    EXPECT_FALSE(label->isHidden());  // the label does not follow the control's visibility
}

TEST(InputPictures, TypedCharactersPassByPicture)
{
    struct Case {
        const char* picture;
        QChar separator;
        bool allPictures;
        const char* typed;
        const char* kept;
    } cases[] = {
        {"posint", '.', true, "1a2-3", "123"},         {"numeric", ',', true, "-1,5x", "-1.5"},
        {"integer", '.', true, "+1.2x", "+12"},        {"posfloat", '.', true, "1.5 -", "1.5"},
        {"posfloatspace", '.', true, "1 2.5a", "1 2.5"}, {"uppercase", '.', true, "nb1", "NB1"},
        {"normal", '.', true, "aZ-", "aZ-"},           {"posint", '.', false, "1a-", "1a-"},
    };
    for (const Case& c : cases) {
        QString kept;
        for (char32_t ch : QString(c.typed).toUcs4())
            kept += core::FilterPictureChar(c.picture, ch, c.separator, c.allPictures);
        EXPECT_EQ(kept, QString(c.kept)) << c.picture << " " << c.typed;
    }
    EXPECT_EQ(core::FilterPictureChar("uppercase", 0xE4, '.'), QChar(0xE4));  // only a..z change
    EXPECT_EQ(core::FilterPictureChar("posint", 8, '.'), QChar(8));          // Backspace passes
}

TEST(InputPictures, EditFiltersTypingNotPastingAndEnterSkipsButtons)
{
    QWidget form;
    core::TdpnLEdit first(&form);
    first.SetPicture("posint");
    QPushButton ok("OK", &form);
    core::TdpnLEdit second(&form);
    QWidget::setTabOrder(&first, &ok);
    QWidget::setTabOrder(&ok, &second);
    form.show();
    testsupport::TypeEachKey(&first, "1a2-3");
    EXPECT_EQ(first.text(), "123");
    first.insert("x9");  // pasted text is not filtered
    EXPECT_EQ(first.text(), "123x9");
    EXPECT_EQ(core::NextFieldAfter(&first), &second);
    // Enter moves on past the button; the edit itself sees no key.
    form.activateWindow();
    first.setFocus();
    QApplication::processEvents();
    int editKeys = 0;
    QObject::connect(&first, &QLineEdit::textEdited, [&] { ++editKeys; });
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QApplication::sendEvent(&first, &enter);
    QApplication::processEvents();
    EXPECT_TRUE(second.hasFocus());
    EXPECT_EQ(first.text(), "123x9");
    EXPECT_EQ(editKeys, 0);
    first.SetPicture("posint but much longer than twenty");
    EXPECT_EQ(first.Picture().size(), 20);
}

TEST(LabelledEdit, SetWidthFromMaxLength)
{
    QWidget form;
    form.setFont(PixelFont(12));
    core::TdpnLEdit edit(&form);
    edit.setMaxLength(14);
    edit.SetSetWidth(true);
    EXPECT_EQ(edit.width(), QFontMetrics(form.font()).horizontalAdvance('X') * 15);
}

// In every locale Qt knows, a date picker shows the century: 1999 and 2099 read differently,
// and the year ends up where the locale's own short date puts it (last, or first in year-first
// locales), so the order of day, month and year is the locale's.
TEST(DateTimePicker, EveryLocaleShowsTheCentury)
{
    struct DefaultLocaleKept {
        QLocale kept;
        ~DefaultLocaleKept() { QLocale::setDefault(kept); }
    } restore;
    const QDate date(1999, 12, 17), otherCentury(2099, 12, 17);
    for (const QLocale& locale :
         QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory)) {
        SCOPED_TRACE(locale.name().toStdString());
        QLocale::setDefault(locale);
        core::TDateTimePickerLabel picker;
        picker.SetDateKind(true);
        picker.setDate(otherCentury);
        const QString later = picker.text();
        picker.setDate(date);
        EXPECT_NE(picker.text(), later);
        const QString own = locale.toString(date, QLocale::ShortFormat);
        const QString year = locale.toString(date, u"yyyy");
        const bool yearFirst = own.startsWith(year) || own.startsWith(locale.toString(date, u"yy"));
        EXPECT_EQ(picker.text().startsWith(year), yearFirst);
    }
}

namespace {

// The default locale for the length of a test.
struct DefaultLocale {
    explicit DefaultLocale(const char* name) { QLocale::setDefault(QLocale(QString::fromLatin1(name))); }
    ~DefaultLocale() { QLocale::setDefault(kept); }
    DefaultLocale(const DefaultLocale&) = delete;
    DefaultLocale& operator=(const DefaultLocale&) = delete;
    QLocale kept;
};

void PressKey(QWidget* picker, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(picker, &press);
}

// A click with the mouse at a place of the picker's text.
void ClickText(QWidget* picker, QPointF at)
{
    auto* text = picker->findChild<QLineEdit*>();
    QMouseEvent press(QEvent::MouseButtonPress, at, text->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(text, &press);
}

}  // namespace

// A year typed in two digits is the one the picker takes whichever way the typing leaves the
// year: Qt put the previous year back when the caret left the field, and stepped from it. One
// typed with its leading zero is written out at once (Qt showed "0" as 0000 and took no
// second digit).
TEST(DateTimePicker, ATwoDigitYearIsTakenWhicheverWayTheYearIsLeft)
{
    QWidget window;
    auto* picker = new core::TDateTimePickerLabel(&window);
    picker->setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    picker->setDisplayFormat("M/d/yyyy");  // as SetDateKind makes it for en_US
    window.show();
    QApplication::setActiveWindow(&window);
    const auto key = [picker](int k) { PressKey(picker, k); };
    const auto click = [picker] { ClickText(picker, QPointF(2, picker->height() / 2)); };
    const struct {
        const char* how;
        std::function<void()> leave;
        int yearsOn;  // from the year typed
    } cases[] = {
        {"Left into the day", [&] { key(Qt::Key_Left), key(Qt::Key_Left), key(Qt::Key_Left); }, 0},
        {"Home", [&] { key(Qt::Key_Home); }, 0},
        {"Shift+Tab", [&] { key(Qt::Key_Backtab); }, 0},
        {"a click on the month", click, 0},
        {"Up", [&] { key(Qt::Key_Up); }, 1},
        {"Enter", [&] { key(Qt::Key_Return); }, 0},
    };
    const struct {
        const char* typed;
        const char* shown;  // before it is left
        int year;
    } years[] = {
        {"99", "12/17/99", 1999}, {"29", "12/17/29", 2029}, {"05", "12/17/2005", 2005}, {"00", "12/17/2000", 2000}};
    for (const auto& y : years)
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(y.typed) + " left by " + c.how);
            picker->setDate(QDate(2026, 12, 17));
            picker->setFocus();
            picker->setSelectedSection(QDateTimeEdit::YearSection);
            testsupport::TypeEachKey(picker, y.typed);
            ASSERT_EQ(picker->text(), y.shown);
            c.leave();
            const QDate taken(y.year + c.yearsOn, 12, 17);
            EXPECT_EQ(picker->date(), taken);
            EXPECT_EQ(picker->text(), taken.toString("M/d/yyyy"));
        }
}

// A year the picker cannot take (one or three digits, a lone 0) is refused with a message
// whichever way the typing leaves its field, the year last (en_US) or first (fa_IR): the text
// stays as typed with the picker focused, where Qt put the previous year back unseen as Tab
// or the caret left the year, or stepped from it. A caret moved within the year says nothing.
TEST(DateTimePicker, AYearItCannotTakeIsRefusedHoweverItsFieldIsLeft)
{
    platform::ScriptedDialogs dialogs;
    for (const char* locale : {"en_US", "fa_IR", "ar_EG"}) {
        const DefaultLocale shown(locale);
        QWidget window;
        auto* picker = new core::TDateTimePickerLabel(&window);
        picker->SetDateKind(true);
        auto* other = new QLineEdit(&window);  // where Tab would go out of the picker
        window.show();
        QApplication::setActiveWindow(&window);
        picker->setDate(QDate(2026, 12, 17));
        const bool yearFirst = picker->sectionAt(0) == QDateTimeEdit::YearSection;
        const char* typed = "";
        // A click at the end of the text away from the year, in another field, wherever the text's
        // direction shows that end.
        const auto clickAway = [picker, yearFirst] {
            auto* text = picker->findChild<QLineEdit*>();
            const int away = yearFirst ? int(text->text().size()) : 0;
            int x = 0;
            while (x < text->width() && text->cursorPositionAt(QPoint(x, text->height() / 2)) != away) ++x;
            ASSERT_LT(x, text->width());
            ClickText(picker, QPointF(x, text->height() / 2));
        };
        // The arrow that moves the caret back, the way the text runs.
        const auto back = [picker] {
            return picker->findChild<QLineEdit*>()->text().isRightToLeft() ? Qt::Key_Right : Qt::Key_Left;
        };
        const struct {
            const char* how;
            std::function<void()> leave;
            bool refused;
        } cases[] = {
            {"Tab", [picker] { PressKey(picker, Qt::Key_Tab); }, true},
            {"Shift+Tab", [picker] { PressKey(picker, Qt::Key_Backtab); }, true},
            {"Up", [picker] { PressKey(picker, Qt::Key_Up); }, true},
            {"Page Down", [picker] { PressKey(picker, Qt::Key_PageDown); }, true},
            {"Ctrl+Right", [picker] { PressKey(picker, Qt::Key_Right, Qt::ControlModifier); }, true},
            {"Home or End, away from the year",
             [picker, yearFirst] { PressKey(picker, yearFirst ? Qt::Key_End : Qt::Key_Home); }, true},
            {"the caret out of the year",  // from after the digits typed
             [picker, yearFirst, back, &typed] {
                 const int forward = back() == Qt::Key_Left ? Qt::Key_Right : Qt::Key_Left;
                 const int steps = yearFirst ? 1 : int(std::strlen(typed)) + 1;
                 for (int i = 0; i < steps; ++i) PressKey(picker, yearFirst ? forward : back());
             },
             true},
            {"a click into another field", clickAway, true},
            {"Enter, in a window without a default button", [picker] { PressKey(picker, Qt::Key_Return); }, true},
            {"the caret within the year", [picker, back] { PressKey(picker, back()); }, false},
        };
        for (const char* year : {"9", "0", "199"})
            for (const auto& c : cases) {
                typed = year;
                SCOPED_TRACE(std::string(locale) + ": " + typed + " left by " + c.how);
                picker->setDate(QDate(2026, 12, 17));
                picker->setFocus();
                picker->setSelectedSection(QDateTimeEdit::YearSection);
                testsupport::TypeEachKey(picker, typed);
                const QString typedText = picker->text();
                ASSERT_TRUE(typedText.contains(QString::fromLatin1(typed))) << typedText.toStdString();
                dialogs.asked.clear();
                c.leave();
                EXPECT_EQ(dialogs.Texts(),
                          c.refused ? std::vector<std::string>{"Not a valid date"} : std::vector<std::string>{});
                EXPECT_EQ(picker->text(), typedText);
                EXPECT_EQ(picker->date(), QDate(2026, 12, 17));
                EXPECT_TRUE(picker->hasFocus());
                EXPECT_FALSE(other->hasFocus());
            }
    }
}

// Enter in a picker presses the dialog's default button, as in every other box: with the text
// taken when it is a date, and left as typed for the button's reader to refuse when not.
TEST(DateTimePicker, EnterPressesTheDefaultButton)
{
    platform::ScriptedDialogs dialogs;
    QDialog dialog;
    auto* picker = new core::TDateTimePickerLabel(&dialog);
    picker->setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    picker->setDisplayFormat("M/d/yyyy");
    auto* apply = new QPushButton(QStringLiteral("Apply"), &dialog);
    apply->setDefault(true);
    std::vector<std::optional<QDate>> read;  // what the button read at each press, none: refused
    QObject::connect(apply, &QPushButton::clicked,
                     [&] { read.push_back(picker->AcceptShownText() ? std::optional(picker->date()) : std::nullopt); });
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    for (const char* typed : {"05", "9"}) {
        picker->setDate(QDate(2026, 12, 17));
        picker->setFocus();
        picker->setSelectedSection(QDateTimeEdit::YearSection);
        testsupport::TypeEachKey(picker, typed);
        PressKey(picker, Qt::Key_Return);
    }
    EXPECT_EQ(read, (std::vector<std::optional<QDate>>{QDate(2005, 12, 17), std::nullopt}));
    EXPECT_EQ(dialogs.Texts(), std::vector<std::string>{"Not a valid date"});  // the button's, once
    EXPECT_EQ(picker->text(), "12/17/9");
}

namespace {

QImage PaintBox(const core::BoxLabelStyle& style, QSize size, const QString& text)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(10, 20, 30));
    QPainter p(&image);
    core::PaintBoxLabel(p, size, style, text, PixelFont(12), Qt::black, QColor(0x80, 0x80, 0x80), true);
    return image;
}

// The first column holding a pixel at most a little lighter than the colour.
int FirstColumnWith(const QImage& image, QRgb colour, int x0, int y0, int y1)
{
    for (int x = x0; x < image.width(); ++x)
        for (int y = y0; y < y1; ++y)
            if (qGray(image.pixel(x, y)) <= qGray(colour) + 100) return x;  // text is anti-aliased
    return -1;
}

}  // namespace

TEST(BoxLabel, BevelsBorderAndTextPlace)
{
    const QRgb white = qRgb(255, 255, 255), shadow = qRgb(128, 128, 128), face = qRgb(212, 208, 200),
               black = qRgb(0, 0, 0);
    core::BoxLabelStyle style;
    style.Color = QColor(face);
    // Default: outer raised, inner lowered, F = 2.
    QImage image = PaintBox(style, {70, 20}, "12.3");
    EXPECT_EQ(image.pixel(5, 0), white);   // outer top
    EXPECT_EQ(image.pixel(69, 5), shadow); // outer right
    EXPECT_EQ(image.pixel(5, 1), shadow);  // inner top (lowered)
    EXPECT_EQ(image.pixel(68, 5), white);  // inner right
    EXPECT_EQ(image.pixel(2, 2), face);
    const int textLeft = FirstColumnWith(image, black, 2, 2, 18);
    EXPECT_NEAR(textLeft + (69 - 2 * textLeft) / 2.0, 35, 3);  // centred between 2 and 68

    // Width 3, both raised, a single border: F = 7; left-justified text from 1 + 14.
    style.BevelWidth = 3;
    style.BevelInner = core::TBevelStyle::bvRaised;
    style.BorderStyle = core::TBorderStyle::bsSingle;
    style.Alignment = core::TAlignment::taLeftJustify;
    image = PaintBox(style, {120, 40}, "Wide");
    EXPECT_EQ(image.pixel(10, 3), black);  // the border rectangle at F = 3
    EXPECT_EQ(image.pixel(10, 4), white);  // inner bevel from 4 on
    const int left = FirstColumnWith(image, black, 8, 8, 32);
    EXPECT_GE(left, 15);
    EXPECT_LE(left, 17);

    // Transparent with a border: nothing filled, no border rectangle, bevels drawn.
    style.Color = core::TransparentBoxColor;
    image = PaintBox(style, {120, 40}, "");
    EXPECT_EQ(image.pixel(10, 3), qRgb(10, 20, 30));
    EXPECT_EQ(image.pixel(60, 20), qRgb(10, 20, 30));
    EXPECT_EQ(image.pixel(10, 0), white);

    // Transparent without a border: the box is not filled, but the text stands on the
    // transparent colour itself; with a border the text has no background.
    style.BevelInner = style.BevelOuter = core::TBevelStyle::bvNone;
    const auto textBackground = [&](core::TBorderStyle border) {
        style.BorderStyle = border;
        const QImage drawn = PaintBox(style, {120, 40}, "W W");
        int count = 0;
        for (int x = 0; x < 120; ++x)
            for (int y = 0; y < 40; ++y) count += drawn.pixel(x, y) == core::TransparentBoxColor.rgb();
        EXPECT_EQ(drawn.pixel(1, 1), qRgb(10, 20, 30));  // outside the text: not filled
        return count;
    };
    EXPECT_GT(textBackground(core::TBorderStyle::bsNone), 20);
    EXPECT_EQ(textBackground(core::TBorderStyle::bsSingle), 0);
}

TEST(BoxLabelLabel, PlainEightPointCaptionAndAPositiveGap)
{
    QWidget form;
    core::TBoxLabelLabel box(&form);
    EXPECT_EQ(box.Caption().Label()->font().pointSize(), 8);
    EXPECT_FALSE(box.Caption().Label()->font().bold());
    EXPECT_THROW(box.SetGap(-1), std::invalid_argument);
}

TEST(ColorCombo, SelectionByColour)
{
    core::TFnpComboColor combo;
    combo.AddColor("Green", 1);
    combo.AddColor("blue", 2);
    combo.AddColor("Blue", 2);
    combo.SetSelectedColor(2);
    EXPECT_EQ(combo.currentIndex(), 1);  // the first item of the colour
    combo.SetSelectedColor(99);
    EXPECT_EQ(combo.GetSelectedColor(), 2);
    combo.setCurrentIndex(-1);
    EXPECT_EQ(combo.GetSelectedColor(), -1);
}

TEST(ColorCombo, ColourListsSelectWhite)
{
    for (auto [transparent, count] : {std::pair{false, 39}, {true, 40}}) {
        core::TFnpComboColor combo;
        core::FillColorCombo(combo, transparent);
        EXPECT_EQ(combo.count(), count);
        EXPECT_EQ(combo.GetSelectedColor(), 0xFFFFFF);
        EXPECT_EQ(combo.itemText(0), "Red");
        EXPECT_EQ(combo.itemText(count - 1), "Teal");
    }
    core::TFnpComboColor palette;
    core::FillColorComboPalette(palette);
    EXPECT_EQ(palette.count(), 27);
    EXPECT_EQ(palette.GetSelectedColor(), 0xFFFFFF);
}

TEST(ImageCombo, ItemHeightIsTextOrImageHeight)
{
    core::TImageComboBox combo;
    const int text = QFontMetrics(combo.font()).height() + 4;
    combo.SetImageList({QPixmap(16, 4)});
    EXPECT_EQ(combo.ItemHeight(), std::max(text, 4));
    combo.SetImageList({QPixmap(16, text + 3)});
    EXPECT_EQ(combo.ItemHeight(), text + 3);
}

TEST(Shapes, CornerMarkerAndSquare)
{
    QImage corner(60, 60, QImage::Format_RGB32);
    corner.fill(Qt::white);
    {
        QPainter p(&corner);
        core::PaintDpnShape(p, {60, 60}, core::TdpnShapeType::stTopLeftCnr, QPen(Qt::red, 3), QBrush(Qt::white), {}, 0,
                            0);
    }
    EXPECT_EQ(corner.pixel(30, 45), qRgb(255, 0, 0));  // arm down from the centre
    EXPECT_EQ(corner.pixel(45, 30), qRgb(255, 0, 0));  // arm right
    EXPECT_EQ(corner.pixel(15, 30), qRgb(255, 255, 255));
    EXPECT_EQ(corner.pixel(0, 0), qRgb(0, 0, 0));      // the hatched frame

    QImage square(40, 20, QImage::Format_RGB32);
    square.fill(Qt::white);
    {
        QPainter p(&square);
        core::PaintDpnShape(p, {40, 20}, core::TdpnShapeType::stSquare1, QPen(Qt::black, 1), QBrush(Qt::yellow), {}, 0,
                            0);
    }
    // The square (10, 0, 30, 20): outline at x 10 and 29.
    EXPECT_EQ(square.pixel(10, 10), qRgb(0, 0, 0));
    EXPECT_EQ(square.pixel(29, 10), qRgb(0, 0, 0));
    EXPECT_EQ(square.pixel(9, 10), qRgb(255, 255, 255));
    EXPECT_EQ(square.pixel(30, 10), qRgb(255, 255, 255));
    EXPECT_EQ(square.pixel(20, 10), qRgb(255, 255, 0));
}

TEST(WindowRoller, RollsUpKeepingItsSizeAndRestoresExactly)
{
    QWidget window;
    window.resize(300, 200);
    core::TWinRoller roller(&window);
    window.show();
    std::vector<core::TRollerMode> events;
    roller.OnRoller = [&](core::TWinRoller*, core::TRollerMode mode) { events.push_back(mode); };

    roller.Button()->click();  // disabled: nothing
    EXPECT_FALSE(roller.Roller());
    roller.SetEnabled(true);
    roller.SetRemainHeight(40);
    roller.Button()->click();
    EXPECT_TRUE(roller.Roller());
    EXPECT_EQ(window.height(), 40);
    EXPECT_EQ(roller.UnrolledSize(), QSize(300, 200));
    window.resize(350, 40);  // resized while rolled up: stays rolled with the new width
    EXPECT_EQ(roller.UnrolledSize(), QSize(350, 200));
    roller.Button()->click();
    EXPECT_FALSE(roller.Roller());
    EXPECT_EQ(window.size(), QSize(350, 200));
    EXPECT_EQ(events, (std::vector<core::TRollerMode>{core::TRollerMode::rmRolledUp, core::TRollerMode::rmUnrolled}));
    EXPECT_EQ(roller.Button()->geometry().right(), 350 - 3);

    // A press released off the button does not roll.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(-30, 5), QPointF(-30, 5), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(roller.Button(), &press);
    QApplication::sendEvent(roller.Button(), &release);
    EXPECT_FALSE(roller.Roller());

    QWidget child(&window);
    EXPECT_THROW(core::TWinRoller{&child}, std::invalid_argument);
}

// The memo's limit over seeded runs of edits: typed characters and line breaks, pastes over
// random selections, deletions. Each result is worked out independently: the added text is
// cut so that the length stays within the limit, or within the length before the edit when
// that was already longer (a text the program set); nothing else changes.
TEST(Memo, UserEditsStopAtTheLimitAndKeepALongerSetText)
{
    const QString savedClipboard = QApplication::clipboard()->text();
    constexpr int kLimit = 40;
    for (unsigned seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 random(seed);
        const auto below = [&random](int n) { return n <= 0 ? 0 : int(random() % unsigned(n)); };
        TMemo memo;
        memo.SetMaxLength(kLimit);
        QString model(below(2) ? 50 : below(kLimit), QChar('s'));  // set by the program: taken whole
        memo.setPlainText(model);
        ASSERT_EQ(memo.toPlainText(), model);
        for (int step = 0; step < 60; ++step) {
            const int start = below(int(model.size()) + 1);
            const int end = start + below(int(model.size()) - start + 1);
            QTextCursor cursor = memo.textCursor();
            cursor.setPosition(start);
            cursor.setPosition(end, QTextCursor::KeepAnchor);
            memo.setTextCursor(cursor);
            QString added;
            switch (below(4)) {
                case 0:
                    added = QString(QChar('a' + below(26)));
                    testsupport::TypeEachKey(&memo, added);
                    break;
                case 1: {
                    added = "\n";
                    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
                    QApplication::sendEvent(&memo, &enter);
                    break;
                }
                case 2:
                    for (int i = below(30); i >= 0; --i) added += i % 7 == 3 ? QChar('\n') : QChar('A' + below(26));
                    QApplication::clipboard()->setText(added);
                    memo.paste();
                    break;
                default: {
                    QKeyEvent erase(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
                    QApplication::sendEvent(&memo, &erase);
                    if (start == end) {
                        if (start > 0) model.remove(start - 1, 1);
                        ASSERT_EQ(memo.toPlainText(), model);
                        continue;
                    }
                    break;
                }
            }
            const int kept = int(model.size()) - (end - start);
            const int room = std::max(kLimit, int(model.size())) - kept;
            model = model.left(start) + added.left(std::max(0, room)) + model.mid(end);
            ASSERT_EQ(memo.toPlainText(), model) << "step " << step;
        }
    }
    QApplication::clipboard()->setText(savedClipboard);
}

// A box's limit stops typing only. Each row fills a box with a limit, in either order, and
// then types past it: the expected text is worked out from the rule (the given text whole,
// typing up to the longer of the limit and that text), and the box never reports a cut text
// on the way, which a window bound to its changes would store.
TEST(TypingLimit, ProgramTextIsWholeInEitherOrderAndTypingStopsAtTheLimit)
{
    struct Case {
        const char* given;
        int limit;
        bool limitFirst;
    } cases[] = {{"HN55GJ", 2, true},           {"HN55GJ", 2, false}, {"SUMMIT CAIRN 2", 10, true},
                 {"SUMMIT CAIRN 2", 10, false}, {"CAMP", 10, true},   {"", 3, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.given) + (c.limitFirst ? " limit first" : " text first"));
        const QString given = c.given;
        TdpnLEdit box;
        QStringList reported;
        QObject::connect(&box, &QLineEdit::textChanged, [&reported](const QString& t) { reported << t; });
        if (c.limitFirst) SetTypingLimit(box, c.limit);
        SetWholeText(box, given);
        if (!c.limitFirst) SetTypingLimit(box, c.limit);
        EXPECT_EQ(box.text(), given);
        for (const QString& t : reported) EXPECT_EQ(t, given);

        box.end(false);
        testsupport::TypeEachKey(&box, QString(c.limit + 5, QChar('X')));
        const int room = std::max(c.limit, int(given.size()));
        EXPECT_EQ(box.text(), (given + QString(c.limit + 5, QChar('X'))).left(room));

        // A shorter text given next brings the plain limit back.
        SetWholeText(box, "A");
        box.end(false);
        testsupport::TypeEachKey(&box, QString(c.limit + 5, QChar('Y')));
        EXPECT_EQ(box.text(), ("A" + QString(c.limit + 5, QChar('Y'))).left(c.limit));
    }

    // The limit a form gives the box, before anything is in it, is the typing limit.
    QLineEdit formBox;
    formBox.setMaxLength(4);
    SetWholeText(formBox, "LONG TEXT");
    EXPECT_EQ(formBox.text(), "LONG TEXT");
    SetWholeText(formBox, "");
    testsupport::TypeEachKey(&formBox, "ABCDEFG");
    EXPECT_EQ(formBox.text(), "ABCD");
}

// An editable list's items are program texts: the first one added (which the list shows at
// once), one picked with the keyboard, one renamed while shown, and a text set into the box
// are whole; typing stops at the longest of the limit and the items.
TEST(TypingLimit, EditableListShowsItsItemsWhole)
{
    QComboBox box;
    box.setEditable(true);
    box.setInsertPolicy(QComboBox::NoInsert);
    SetTypingLimit(box, 10);
    box.addItem("SUMMIT CAIRN 2");
    EXPECT_EQ(box.currentText(), "SUMMIT CAIRN 2");
    box.addItem("A");
    box.addItem("RIVERSIDE CAMPSITE");
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QApplication::sendEvent(&box, &down);
    QApplication::sendEvent(&box, &down);
    EXPECT_EQ(box.currentIndex(), 2);
    EXPECT_EQ(box.currentText(), "RIVERSIDE CAMPSITE");
    box.setItemText(2, "RIVERSIDE CAMPSITE NORTH");
    EXPECT_EQ(box.currentText(), "RIVERSIDE CAMPSITE NORTH");
    SetWholeText(box, "A NAME THAT NO ITEM HAS, LONGER STILL");
    EXPECT_EQ(box.currentText(), "A NAME THAT NO ITEM HAS, LONGER STILL");

    SetWholeText(box, "");
    testsupport::TypeEachKey(box.lineEdit(), QString(40, QChar('Z')));
    EXPECT_EQ(box.currentText(), QString(24, QChar('Z')));  // "RIVERSIDE CAMPSITE NORTH"
}
