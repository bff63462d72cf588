// Stands for a data unit that only looks down.
#include "core/plain.h"
