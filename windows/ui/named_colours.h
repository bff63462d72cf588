// The colour lists of the track and point windows: the program's sixteen named colours in a
// combo box, each item carrying its colour value ($00BBGGRR).
#pragma once

class QComboBox;

namespace windows {

void FillNamedColours(QComboBox* box);
// Selects the item of the colour; a colour not in the list is added as its hex value.
void SelectNamedColour(QComboBox* box, int colour);
int ChosenNamedColour(const QComboBox* box);

}  // namespace windows
