// The function keys F2 to F12 as every window takes them: each runs the preset the user bound
// to it (a zoom by default), so the presets work whichever window has the keyboard focus.
#pragma once

namespace core {

// Runs the preset of F2..F12 (a Qt key code) and answers true; any other key does nothing and
// answers false.
bool HandleZoomFunctionKey(int qtKey);

}  // namespace core
