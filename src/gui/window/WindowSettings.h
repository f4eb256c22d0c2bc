#pragma once

#include <QSettings>

// The window's own settings (its size and place, the recent projects), apart from any edition's.
QSettings windowSettings();
