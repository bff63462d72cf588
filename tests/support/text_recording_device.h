// A paint device that keeps the texts drawn on it, in drawing order, as the toolkit received
// them: what a painter really wrote, independent of fonts and pixels.
#pragma once

#include <QPaintDevice>
#include <QPaintEngine>
#include <QString>
#include <QStringList>

namespace testsupport {

// Lets a QPainter work on a device without pixels and keeps only the strings. The painter gets its
// engine from paintEngine, and the engine appends the text of each item it is handed to the list
// that Texts returns, while pixmaps and polygons are dropped. Nothing clears the list, so a second
// painting on the same device adds to the first.
class TextRecordingDevice final : public QPaintDevice {
public:
    explicit TextRecordingDevice(QSize size = {2000, 2000}) : size_(size) {}
    ~TextRecordingDevice() override = default;

    QPaintEngine* paintEngine() const override { return &engine_; }
    const QStringList& Texts() const { return engine_.texts; }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
            case PdmWidth:
                return size_.width();
            case PdmHeight:
                return size_.height();
            case PdmWidthMM:
                // At 96 dots per inch a pixel is 25.4 / 96 mm, kept in whole numbers as 254 / 960:
                // 2000 pixels give 529 mm.
                return size_.width() * 254 / 960;
            case PdmHeightMM:
                return size_.height() * 254 / 960;
            case PdmNumColors:
                return 256;
            case PdmDepth:
                return 32;
            case PdmDpiX:
            case PdmDpiY:
            case PdmPhysicalDpiX:
            case PdmPhysicalDpiY:
                return 96;
            case PdmDevicePixelRatio:
                return 1;
            case PdmDevicePixelRatioScaled:
                // This metric is fixed point, so a ratio of 1 is answered as the scale factor
                // itself.
                return int(QPaintDevice::devicePixelRatioFScale());
            default:
                return 0;
        }
    }

private:
    class Engine final : public QPaintEngine {
    public:
        Engine() : QPaintEngine(QPaintEngine::AllFeatures) {}
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState&) override {}
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
        void drawTextItem(const QPointF&, const QTextItem& item) override { texts << item.text(); }
        Type type() const override { return QPaintEngine::User; }

        QStringList texts;
    };

    QSize size_;
    // Mutable because paintEngine is const yet has to hand out an engine that records.
    mutable Engine engine_;
};

}  // namespace testsupport
