#pragma once

#include "gui/window/FileDialog.h"

class Dialogs;
class QWidget;

// The one way the window asks for a path to read or write, for projects and documents alike.
// True when the user chose a path, which is then the panel's fileName.

// Shows no panel when the filter allows no extension: there is nothing it could open.
bool chooseFileToOpen(Dialogs &dialogs, QWidget *parent, FileDialog &panel);
// A filter without extensions leaves the panel unrestricted.
bool chooseFileToSave(Dialogs &dialogs, QWidget *parent, FileDialog &panel);
