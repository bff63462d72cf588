// Controls that show a path. Qt's strings cannot carry a name that is no UTF-8 (a file copied
// from a Windows disk), so the shown text is for the eye only: the path itself is kept beside
// it and read back byte for byte.
#pragma once

#include <QLabel>

#include <string>
#include <vector>

class QComboBox;
class QLineEdit;
class QListWidget;
class QListWidgetItem;

namespace platform {

// A list item showing the path, which its data keeps.
QListWidgetItem* AddPathItem(QListWidget& list, const std::string& path);
// Items showing the paths, put in as one insertion and, in a list that sorts, sorted
// (ascending) once: thousands of entries cost no layout or sort each.
void AddPathItems(QListWidget& list, const std::vector<std::string>& paths);
// The path a list item keeps; an item without one gives its text read as a path.
std::string ItemPath(const QListWidgetItem& item);

void AddPathItem(QComboBox& box, const std::string& path);
// The path of the box's current item; a text typed over it in an editable box is taken as
// typed.
std::string CurrentPath(const QComboBox& box);

void ShowPath(QLineEdit& edit, const std::string& path);
// The path shown while the text is the one shown for it; a text typed is taken as typed.
std::string ShownPath(const QLineEdit& edit);

// A label showing a path: a long path is cut in its middle, the start of its folder and its
// file name kept, and never makes its window wider; the whole path is its tool tip.
class PathLabel final : public QLabel {
public:
    explicit PathLabel(const std::string& path, QWidget* parent = nullptr);

    void SetPath(const std::string& path);
    const std::string& Path() const { return path_; }

    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void ShowWhatFits();
    std::string path_;
};

}  // namespace platform
