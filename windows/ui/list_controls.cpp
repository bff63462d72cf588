/*
 * Fills the symbol and datum combos the object windows share, and adds colouring and key filtering
 * to waypoint name edits. Symbol entries pair a text of the selected set with a picture found
 * through the list index, so list order links the two. The name helpers work on a line edit from
 * outside, through events, and need no subclass of it.
 */
#include "windows/ui/list_controls.h"

#include "core/globals.h"
#include "core/ui/color_combo.h"
#include "data/symbols.h"
#include "geodesy/datums.h"
#include "mapview/ui/object_symbols.h"
#include "platform/ui/qt_text.h"
#include "windows/symbol_lists.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTextCharFormat>
#include <QPixmap>

namespace windows {

QString Q(const std::string& text) { return platform::ToQString(text); }
std::string S(const QString& text) { return platform::FromQString(text); }

QIcon SymbolIcon(int listIndex)
{
    return QIcon(QPixmap::fromImage(mapview::SymbolBitmap(data::SymbolListIndexToCode(listIndex))));
}

void FillSymbolCombo(core::TImageComboBox& combo)
{
    combo.clear();
    QList<QPixmap> pictures;
    const auto texts = SymbolEntryTexts(core::TheSettings().SymbolSetName);
    for (std::size_t i = 0; i < texts.size(); ++i) {
        // Pictures are gathered in the order of the texts, so picture i belongs to entry i.
        pictures.push_back(QPixmap::fromImage(mapview::SymbolBitmap(data::SymbolListIndexToCode(static_cast<int>(i)))));
        combo.addItem(Q(texts[i]));
    }
    combo.SetImageList(pictures);
    // Qt selects the first item added to an empty combo, so the selection is cleared at the end.
    combo.setCurrentIndex(-1);
    // Numbers fit a narrow list; the Garmin sets show names and get the wide one.
    const std::string& set = core::TheSettings().SymbolSetName;
    combo.setFixedWidth((set == "garmin" || set == "garmin3") && !texts.empty() ? 120 : 60);
}

void ColourKeptNameLength(QLineEdit& name, int n)
{
    // A line edit takes per-character formats as input-method attributes, placed relative
    // to the caret.
    QTextCharFormat red, black;
    red.setForeground(QColor(255, 0, 0));
    black.setForeground(QColor(0, 0, 0));
    const int caret = name.cursorPosition();
    // A name shorter than n is red throughout.
    const int kept = std::min(n, static_cast<int>(name.text().size()));
    QList<QInputMethodEvent::Attribute> formats;
    formats << QInputMethodEvent::Attribute(QInputMethodEvent::TextFormat, -caret, kept, red);
    // With caret 8, n 6 and an eight-character name, red starts at -8 for 6 characters and black
    // at -2.
    formats << QInputMethodEvent::Attribute(QInputMethodEvent::TextFormat, kept - caret, 100, black);
    QInputMethodEvent event(QString(), formats);
    QCoreApplication::sendEvent(&name, &event);
}

namespace {

class NameKeyFilter final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* edit = qobject_cast<QLineEdit*>(watched);
        // An empty character set means no restriction, so each key goes through.
        if (!edit || event->type() != QEvent::KeyPress || core::TheSettings().WaypointNameChars.none()) return false;
        const std::string text = S(static_cast<QKeyEvent*>(event)->text());
        // Backspace gives a control character and the arrow keys give no text; both must reach the
        // edit.
        if (text.size() != 1 || static_cast<unsigned char>(text[0]) <= ' ') return false;
        char ch = text[0];
        if (!core::TheSettings().WaypointNameChars.test('a') && ch >= 'a' && ch <= 'z')
            ch = static_cast<char>(ch - 'a' + 'A');
        if (!core::TheSettings().WaypointNameChars.test(static_cast<unsigned char>(ch))) return true;
        // An unchanged character is left to the edit itself. One turned to upper case is inserted
        // here and the key press is consumed, or the lower-case letter would follow it.
        if (ch == text[0]) return false;
        edit->insert(QString(QChar(ch)));
        return true;
    }
};

}  // namespace

// The edit is the filter's parent and deletes it.
void FilterWaypointNameKeys(QLineEdit& name) { name.installEventFilter(new NameKeyFilter(&name)); }

// Names are appended, so in an empty combo row i is datum firstDatum + i.
void FillDatumCombo(QComboBox& combo, int firstDatum)
{
    for (int d = firstDatum; d <= geodesy::DatumCount; ++d) combo.addItem(Q(geodesy::DatumTable[d].Name));
}

}  // namespace windows
