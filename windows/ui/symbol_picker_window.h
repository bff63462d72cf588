// "Select Symbol" (fmSelectSymbol): one bitmap of the program's "symbols" folder, for the
// map feature property window.
#pragma once

#include "core/ui/picture_picker.h"

namespace windows {

class TfmSelectSymbol final : public core::TPicturePicker {
    Q_OBJECT
public:
    explicit TfmSelectSymbol(QWidget* parent = nullptr);
};

}  // namespace windows
