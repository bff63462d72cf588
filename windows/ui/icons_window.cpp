/*
 * Rebuilds the symbol combos of whichever property windows exist at the moment of the call.
 * FillSymbolLists finds each form by name, then its combo by object name, and hands it to
 * FillSymbolCombo, which leaves nothing selected.
 */
#include "windows/ui/icons_window.h"

#include "core/ui/color_combo.h"
#include "core/ui/form_registry.h"
#include "windows/ui/list_controls.h"

namespace windows {

TfmIcons::TfmIcons(QWidget* parent) : QWidget(parent)
{
    setObjectName("fmIcons");
    setWindowTitle(tr("Icons"));
}

void TfmIcons::FillSymbolLists()
{
    const std::pair<const char*, const char*> combos[] = {{"fmEvProperties", "EvIcon"},
                                                          {"fmWpProperties", "WpSymbol"},
                                                          {"fmAddEditWp", "Wpticon"},
                                                          {"fmChangeSymbol", "Symbol"}};
    // A form or combo that is not found is skipped.
    for (const auto& [form, combo] : combos)
        if (QWidget* window = core::FindForm(form))
            if (auto* box = window->findChild<core::TImageComboBox*>(combo)) FillSymbolCombo(*box);
}

}  // namespace windows
