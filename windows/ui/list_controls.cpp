#include "windows/ui/list_controls.h"

#include "core/globals.h"
#include "core/ui/color_combo.h"
#include "data/symbols.h"
#include "geodesy/datums.h"
#include "mapview/ui/object_symbols.h"
#include "platform/ui/qt_text.h"
#include "windows/symbol_lists.h"

#include <QComboBox>
#include <QPixmap>

namespace objectlists::ui {

QString Q(const std::string& text) { return platform::ToQString(text); }
std::string S(const QString& text) { return platform::FromQString(text); }

QIcon SymbolIcon(int listIndex)
{
    return QIcon(QPixmap::fromImage(mapview::SymbolBitmap(app::SymbolListIndexToCode(listIndex))));
}

void FillSymbolCombo(app::TImageComboBox& combo)
{
    combo.clear();
    QList<QPixmap> pictures;
    const auto texts = SymbolEntryTexts(app::SymbolSetName);
    for (std::size_t i = 0; i < texts.size(); ++i) {
        pictures.push_back(
            QPixmap::fromImage(mapview::SymbolBitmap(app::SymbolListIndexToCode(static_cast<int>(i)))));
        combo.addItem(Q(texts[i]));
    }
    combo.SetImageList(pictures);
    combo.setCurrentIndex(-1);
}

void FillDatumCombo(QComboBox& combo, int firstDatum)
{
    for (int d = firstDatum; d <= geodesy::DatumCount; ++d) combo.addItem(Q(geodesy::DatumTable[d].Name));
}

}  // namespace objectlists::ui
