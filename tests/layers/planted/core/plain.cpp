// Stands for a core unit that reaches up into data.
#include "core/plain.h"
#include "data/store.h"
