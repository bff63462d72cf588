// Filling the controls the object list windows share: the symbol combos and lists of the
// selected symbol set with their pictures, and the datum combos.
#pragma once

#include <QIcon>
#include <QString>

#include <string>

class QComboBox;

namespace app {
class TImageComboBox;
}

namespace objectlists::ui {

QString Q(const std::string& text);
std::string S(const QString& text);

// The picture of symbol list position n (17 x 17).
QIcon SymbolIcon(int listIndex);
// Entries of the selected symbol set with their pictures; none selected.
void FillSymbolCombo(app::TImageComboBox& combo);
// Datum names by index from firstDatum to the last of the table.
void FillDatumCombo(QComboBox& combo, int firstDatum);

}  // namespace objectlists::ui
