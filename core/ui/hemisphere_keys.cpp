// The key filter and the items of the hemisphere boxes.
#include "core/ui/hemisphere_keys.h"

#include "core/keyword_translation.h"
#include "platform/ui/qt_text.h"

#include <QComboBox>
#include <QKeyEvent>

namespace core {

namespace {

// Sits as an event filter on a combo box and turns a typed character into a choice of item,
// keeping printable key presses from the box's own handling. The filter is a child of its box and
// is deleted with it.
class HemisphereKeys final : public QObject {
public:
    explicit HemisphereKeys(QComboBox& box) : QObject(&box) { box.installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress) return false;
        auto* box = static_cast<QComboBox*>(watched);
        const QString typed = static_cast<QKeyEvent*>(event)->text().toUpper();
        if (typed.isEmpty() || typed[0] < QChar(' ')) return false;
        // The loop runs on after a match, so of items sharing a first letter the last is selected.
        // With N and S, a typed "s" becomes "S" and selects index 1.
        for (int i = 0; i < box->count(); ++i)
            if (box->itemText(i).left(1).toUpper() == typed.left(1)) box->setCurrentIndex(i);
        return true;
    }
};

}  // namespace

void LimitToHemisphereKeys(QComboBox& box) { new HemisphereKeys(box); }

QStringList HemisphereItems(bool latitude)
{
    const auto item = [](const char* keyword) { return platform::ToQString(HemisphereLetter(keyword)); };
    return latitude ? QStringList{item("N"), item("S")} : QStringList{item("E"), item("W")};
}

}  // namespace core
