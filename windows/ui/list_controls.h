// Filling the controls the object list windows share: the symbol combos and lists of the
// selected symbol set with their pictures, and the datum combos.
#pragma once

#include <QIcon>
#include <QString>

#include <string>

class QComboBox;
class QLineEdit;

namespace core {
class TImageComboBox;
}  // namespace core

namespace windows {

QString Q(const std::string& text);
std::string S(const QString& text);

// The picture of symbol list position n (17 x 17).
QIcon SymbolIcon(int listIndex);
// Entries of the selected symbol set with their pictures; none selected.
void FillSymbolCombo(core::TImageComboBox& combo);
// NameChange of the waypoint name edits: the first n characters (what the receiver keeps)
// red, the rest black; the caret stays where it was.
void ColourKeptNameLength(QLineEdit& name, int n);
// NameKeyPress of the waypoint name edits: only the receiver's name characters, in upper
// case when it has no lower case; blanks and control keys pass.
void FilterWaypointNameKeys(QLineEdit& name);
// Datum names by index from firstDatum to the last of the table.
void FillDatumCombo(QComboBox& combo, int firstDatum);

}  // namespace windows
