// Hemisphere boxes ("N"/"S", "E"/"W"): a typed character is upper-cased and taken only when
// it is the first letter of one of the box's items, which it then selects; every other
// printable character is dropped. Control keys pass.
#pragma once

#include <QStringList>

class QComboBox;

namespace core {

void LimitToHemisphereKeys(QComboBox& box);
// The items of a hemisphere box, the language's letters as the position texts write them:
// North and South for a latitude, East and West for a longitude.
QStringList HemisphereItems(bool latitude);

}  // namespace core
