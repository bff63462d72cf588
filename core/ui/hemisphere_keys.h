// Hemisphere boxes ("N"/"S", "E"/"W"): a typed character is upper-cased and taken only when
// it is the first letter of one of the box's items, which it then selects; every other
// printable character is dropped. Control keys pass.
#pragma once

class QComboBox;

namespace core {

void LimitToHemisphereKeys(QComboBox& box);

}  // namespace core
