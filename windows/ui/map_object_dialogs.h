// The property dialogs of the loaded map's objects: "Map Feature Properties"
// (fmMfProperties) and "Map Comment Properties" (fmMcProperties). Each is filled from one
// record and writes it back only on Save.
#pragma once

#include <QDialog>

#include <functional>
#include <memory>
#include <string>

namespace Ui {
class fmMfProperties;
class fmMcProperties;
}  // namespace Ui

namespace windows::ui {

class TfmMfProperties : public QDialog {
    Q_OBJECT
public:
    explicit TfmMfProperties(QWidget* parent = nullptr);
    ~TfmMfProperties() override;
    std::unique_ptr<Ui::fmMfProperties> ui;
    // Opens a file attachment by the program's attachment rules.
    std::function<void(const std::string& stored)> OpenAttachment;

    void Load(int feature);
    void bSaveClick();

private:
    int feature_ = 0;
    std::string symbol_;
    double lat_ = 0, lon_ = 0;
};

class TfmMcProperties : public QDialog {
    Q_OBJECT
public:
    explicit TfmMcProperties(QWidget* parent = nullptr);
    ~TfmMcProperties() override;
    std::unique_ptr<Ui::fmMcProperties> ui;

    void Load(int comment);
    void bSaveClick();
    void bDefaultClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Preview();
    int comment_ = 0;
};

}  // namespace windows::ui
