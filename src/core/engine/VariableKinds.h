#pragma once

// The kind tests are shared with the conditions of template blocks, which stand below the engine.
#include "core/base/VariableKinds.h"
