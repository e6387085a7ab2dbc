#pragma once

// The IDs (OrynParamIDs::feedback, ..., OrynParamIDs::all) are defined with the parameter
// table, whose rows they key.
#include "OrynParameterTable.h"
