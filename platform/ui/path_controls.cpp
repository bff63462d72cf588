// The path rides in the item's data (or the edit's property) as its bytes.
#include "platform/ui/path_controls.h"

#include "platform/ui/qt_text.h"

#include <QByteArray>
#include <QComboBox>
#include <QFontMetrics>
#include <QLineEdit>
#include <QListWidget>
#include <QSizePolicy>
#include <QVariant>

namespace platform {

namespace {

constexpr int kPathRole = Qt::UserRole;
constexpr const char* kShownPathProperty = "shownPath";

QVariant PathData(const std::string& path) { return QByteArray::fromStdString(path); }

// The kept path when the shown text is still the text shown for it.
std::string KeptOrTyped(const QVariant& kept, const QString& text)
{
    if (kept.typeId() == QMetaType::QByteArray) {
        std::string path = kept.toByteArray().toStdString();
        if (PathToQString(path) == text) return path;
    }
    return PathFromQString(text);
}

}  // namespace

QListWidgetItem* AddPathItem(QListWidget& list, const std::string& path)
{
    auto* item = new QListWidgetItem(PathToQString(path));
    item->setData(kPathRole, PathData(path));
    list.addItem(item);
    return item;
}

void AddPathItems(QListWidget& list, const std::vector<std::string>& paths)
{
    const bool sorting = list.isSortingEnabled();
    list.setSortingEnabled(false);
    QStringList texts;
    texts.reserve(static_cast<qsizetype>(paths.size()));
    for (const std::string& path : paths) texts.append(PathToQString(path));
    const int first = list.count();
    list.addItems(texts);
    for (std::size_t i = 0; i < paths.size(); ++i)
        list.item(first + static_cast<int>(i))->setData(kPathRole, PathData(paths[i]));
    list.setSortingEnabled(sorting);
    if (sorting) list.sortItems();
}

std::string ItemPath(const QListWidgetItem& item) { return KeptOrTyped(item.data(kPathRole), item.text()); }

void AddPathItem(QComboBox& box, const std::string& path) { box.addItem(PathToQString(path), PathData(path)); }

std::string CurrentPath(const QComboBox& box)
{
    const int index = box.currentIndex();
    return KeptOrTyped(index >= 0 ? box.itemData(index, kPathRole) : QVariant(), box.currentText());
}

void ShowPath(QLineEdit& edit, const std::string& path)
{
    edit.setProperty(kShownPathProperty, PathData(path));
    edit.setText(PathToQString(path));
}

std::string ShownPath(const QLineEdit& edit) { return KeptOrTyped(edit.property(kShownPathProperty), edit.text()); }

PathLabel::PathLabel(const std::string& path, QWidget* parent) : QLabel(parent)
{
    // The layout gives it what room the window has; it asks for none beyond that.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    SetPath(path);
}

void PathLabel::SetPath(const std::string& path)
{
    path_ = path;
    setToolTip(PathToQString(path));
    ShowWhatFits();
}

QSize PathLabel::minimumSizeHint() const { return {0, QLabel::minimumSizeHint().height()}; }

void PathLabel::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    ShowWhatFits();
}

void PathLabel::ShowWhatFits()
{
    // Before it has a width (not laid out yet) it holds the whole path.
    const QString whole = PathToQString(path_);
    const int width = contentsRect().width();
    setText(width > 0 ? fontMetrics().elidedText(whole, Qt::ElideMiddle, width) : whole);
}

}  // namespace platform
