// The colour drop-down list (each item a swatch and a name, its colour value as the
// item's data) and the image drop-down list (a picture of an image list before each
// item's text), with the program's colour lists that fill the colour boxes.
#pragma once

#include <QComboBox>
#include <QList>
#include <QPixmap>
#include <cstdint>

namespace core {

// A colour value of the settings file ($00BBGGRR) as a Qt colour.
QColor ColorFromTColor(std::int32_t color);

class TFnpComboColor : public QComboBox {
    Q_OBJECT
public:
    explicit TFnpComboColor(QWidget* parent = nullptr);

    // Appends an item.
    void AddColor(const QString& text, std::int32_t color);
    // The colour of the selected item, or -1 when none is selected.
    std::int32_t GetSelectedColor() const;
    // Selects the first item of that colour; a colour not listed leaves the selection.
    void SetSelectedColor(std::int32_t color);
    std::int32_t ItemColor(int index) const;
    static constexpr const char* Version = "1.00.00";

protected:
    // The closed box shows the chosen item as the list does: swatch and name.
    void paintEvent(QPaintEvent* event) override;
};

class TImageComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit TImageComboBox(QWidget* parent = nullptr);
    // The pictures of the items by index; an item past the list shows none.
    void SetImageList(const QList<QPixmap>& images);
    const QList<QPixmap>& ImageList() const { return images_; }
    int ImageWidth() const { return imageWidth_; }
    int ImageHeight() const { return imageHeight_; }
    // Font height + 4, raised to the image height.
    int ItemHeight() const { return itemHeight_; }
    void UpdateItemHeight();

protected:
    // The closed box shows the chosen item as the list does: picture and text.
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QList<QPixmap> images_;
    int imageWidth_ = 0, imageHeight_ = 0, itemHeight_ = 0;
};

// The named colours in their order, "Transparent" ($C8C7C6) only when asked for; white
// selected afterwards.
void FillColorCombo(TFnpComboColor& combo, bool withTransparent);
// The 27 colours without names; white selected afterwards.
void FillColorComboPalette(TFnpComboColor& combo);

}  // namespace core
