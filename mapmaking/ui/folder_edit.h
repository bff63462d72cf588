// A folder edit: a line edit with a button that picks the folder through the dialog
// service, as the import windows' path boxes.
#pragma once

#include <QWidget>

#include <string>

class QLineEdit;

namespace mapmaking {

class FolderEdit final : public QWidget {
    Q_OBJECT
public:
    explicit FolderEdit(const QString& title, QWidget* parent = nullptr);
    std::string Text() const;
    void SetText(const std::string& folder);
    QLineEdit* edit = nullptr;

private:
    QString title_;
};

// Shows a help page of the program's help ("h" pages).
void ShowImportHelp(const std::string& page, const std::string& anchor);

}  // namespace mapmaking
