// The property dialogs of the loaded map's objects: "Map Feature Properties"
// (fmMfProperties) and "Map Comment Properties" (fmMcProperties). Each is filled from one
// record and writes it back only on Save.
#pragma once

#include "data/held_slot.h"
#include "platform/hook.h"
#include <QDialog>
#include <QImage>

#include <functional>
#include <memory>
#include <string>

namespace Ui {
class fmMfProperties;
class fmMcProperties;
}  // namespace Ui

namespace windows {

// The size an attachment picture is shown at in a panel: kept when it fits within the
// panel less 2 pixels each side, else scaled with its aspect ratio to the panel's width
// (wider than high) or height.
QSize AttachmentPictureSize(const QSize& picture, const QSize& panel);

// The symbol preview of a bitmap: up to 18 x 18 pixels as it is (exactly 18 x 18 loses its
// last row and column), a larger one scaled with its proportions into 17 x 17 on the face
// colour and centred.
QImage SymbolPreview(const QImage& bitmap, const QColor& face);

class TfmMfProperties : public QDialog {
    Q_OBJECT
public:
    explicit TfmMfProperties(QWidget* parent = nullptr);
    ~TfmMfProperties() override;
    std::unique_ptr<Ui::fmMfProperties> ui;
    // Hands a file attachment to the desktop's open action: never loaded into the program
    // under the dialog, whose feature belongs to the loaded map.
    static inline platform::Hook<void(const std::string& stored)> OpenAttachment{"TfmMfProperties.OpenAttachment"};

    void Load(int feature);
    void bSaveClick();
    // "Symbol ...": the symbol picker on the current symbol name.
    void bSymbolClick();
    // The picture area for the attachment name: a ".BMP" or ".JPG" file is shown in the
    // panel, other attachments get the "Open File Attachment" button.
    void RefreshAttachment();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FitAttachmentPicture();
    void ShowSymbol();
    void ShowNoSymbol();
    data::HeldSlot feature_;
    std::string symbol_;
    double lat_ = 0, lon_ = 0;
    QImage picture_;
    // Off while the dialog is filled: the picture is read once it shows.
    bool refreshAttachment_ = false;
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
    data::HeldSlot comment_;
};

}  // namespace windows
