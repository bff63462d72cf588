// Choosing a list's item by a text kept from an earlier run. The settings keep the text the
// list showed, in the language then in force: an item is found by its own text, for a text
// kept by a run in English by the language's text for it, and for a text a setting keeps cut
// short by the item it was cut from.
#pragma once

#include <string>

class QComboBox;

namespace core {

// The item showing the text or the language's text for it; -1 when none does.
int FindShownItem(const QComboBox& box, const std::string& text);
// Selects that item; a text that names none is set as a plain text choice is.
void SelectShownItem(QComboBox& box, const std::string& text);

}  // namespace core
