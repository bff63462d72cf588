// A label that shows a path: a long path is cut in its middle, with its folder's start and
// its file name kept, and never makes its window wider; the whole path is its tool tip.
#pragma once

#include <QLabel>
#include <QString>

namespace core {

class PathLabel final : public QLabel {
public:
    explicit PathLabel(const QString& path, QWidget* parent = nullptr);

    void SetPath(const QString& path);
    QString Path() const { return path_; }

    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void ShowWhatFits();
    QString path_;
};

}  // namespace core
