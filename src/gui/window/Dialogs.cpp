#include "gui/window/Dialogs.h"

Dialogs::~Dialogs() = default;
