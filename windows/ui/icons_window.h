// The hidden "Icons" window (fmIcons), alive for the whole run: it refills the symbol
// combos of the property windows that exist for the selected symbol set.
#pragma once

#include <QWidget>

namespace windows {

class TfmIcons final : public QWidget {
    Q_OBJECT
public:
    explicit TfmIcons(QWidget* parent = nullptr);

    // Refills EvIcon, WpSymbol, Wpticon and Symbol of the forms fmEvProperties,
    // fmWpProperties, fmAddEditWp and fmChangeSymbol that exist.
    void FillSymbolLists();
};

}  // namespace windows
