// Registration of the data-file commands with the command registry.
#include "app/ui/data_file_command_handlers.h"

#include "core/command_registry.h"
#include "app/data_file_commands.h"
#include "app/ui/foreign_file_command_handlers.h"

namespace app {

void RegisterDataFileCommands()
{
    for (const DataFileCommand& command : DataFileCommands()) core::RegisterCommand(command.handler, command.run);
    RegisterForeignFileCommands();
}

}  // namespace app
