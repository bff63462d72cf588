// trovim: program entry.
#include "app/ui/startup.h"

int main(int argc, char** argv) { return app::RunProgram(argc, argv); }
