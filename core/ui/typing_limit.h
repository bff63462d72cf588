// A box's length limit stops typing only. Qt's maximum length also cuts every text set into
// the box, so a stored value longer than the limit would be shown cut and stored cut when the
// window closes unchanged. These routines show what the program gives whole, in any order with
// the limit: the box's length is the typing limit, or the text the program put in, or (in an
// editable list) the longest item, whichever is longest, so typing never lengthens it past that.
#pragma once

class QComboBox;
class QLineEdit;
class QString;

namespace core {

// Sets how many characters typing may bring the box to; the text it holds stays whole. A box
// the program fills takes its limit here rather than from setMaxLength once it may hold text
// (its limit from a form or from setMaxLength before the first fill is taken as it is).
void SetTypingLimit(QLineEdit& box, int limit);
// The same for an editable list's box; an item the program adds, now or later, is shown whole
// when it is picked.
void SetTypingLimit(QComboBox& box, int limit);

// Puts the program's text in the box whole, even when it is longer than the typing limit.
void SetWholeText(QLineEdit& box, const QString& text);
// The same for an editable list's box (a list that takes no typing selects the item as
// QComboBox::setCurrentText does).
void SetWholeText(QComboBox& box, const QString& text);

}  // namespace core
