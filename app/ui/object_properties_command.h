// "Properties" of the object under the popup menu: the property dialog of its kind; a
// "Fixed" map feature opens its attachment instead.
#pragma once

namespace app {

class TfmMainForm;

void RegisterObjectPropertiesCommand(TfmMainForm& form);

}  // namespace app
