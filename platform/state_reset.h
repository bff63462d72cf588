// Program-wide state that a test puts back to its start before it runs. Each owner
// registers the reset of its state beside the state, so that no owner is left out of the
// reset; an owner that a program does not link holds no state in it.
#pragma once

namespace platform {

// The order the resets run in: the settings and globals that the others start from, then
// the object stores, then every other owner.
enum class ResetStage { Settings, Stores, Owners };

// Registers `reset` for the program's life; `name` ("folder/unit") orders the resets of
// one stage.
class StateReset {
public:
    StateReset(const char* name, void (*reset)(), ResetStage stage = ResetStage::Owners);
    StateReset(const StateReset&) = delete;
    StateReset& operator=(const StateReset&) = delete;
};

// Runs every registered reset: by stage, then by name, whatever order the linker gave.
void ResetRegisteredState();

}  // namespace platform
