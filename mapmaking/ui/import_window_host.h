// The windows the chart and image imports open, installed for the engine, and the
// import commands of the main window's File > Import Map menu.
#pragma once

namespace mapmaking {

// Installs the import defaults and chart options windows for the importers, and the
// defaults window as the vector file formats' options.
void InstallImportWindowHost();
// Registers "USGSDRGMaps1Click" and "SingleBSBChart1Click".
void RegisterMapImportCommands();

}  // namespace mapmaking
