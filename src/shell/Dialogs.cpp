/*
 * Defines the destructor of Dialogs out of line, with default behaviour.
 */
#include "shell/Dialogs.h"

Dialogs::~Dialogs() = default;
