/*
 * Looks up the combo box entry that stands for a stored text, in passes from the exact text to a
 * cut form, and selects it, or hands the raw text to the box when no pass matches.
 */
#include "core/ui/shown_items.h"

#include "core/globals.h"
#include "core/keyword_translation.h"
#include "platform/ui/qt_text.h"

#include <QComboBox>

namespace core {

int FindShownItem(const QComboBox& box, const std::string& text)
{
    // The text itself is tried before its translation, and case must match.
    for (const std::string& shown : {text, ResourceString(text)})
        if (const int found = box.findText(platform::ToQString(shown), Qt::MatchExactly | Qt::MatchCaseSensitive);
            found >= 0)
            return found;
    // A text a setting keeps cut short: the item it was cut from.
    for (int i = 0; i < box.count(); ++i)
        if (IsCutForm(text, platform::FromQString(box.itemText(i)))) return i;
    return -1;
}

void SelectShownItem(QComboBox& box, const std::string& text)
{
    if (const int found = FindShownItem(box, text); found >= 0)
        box.setCurrentIndex(found);
    else
        box.setCurrentText(platform::ToQString(text));
}

}  // namespace core
