#pragma once
// Moved to data/; this old path stays only until the branches that still include it are in.
#include "data/RuntimeVariables.h"
