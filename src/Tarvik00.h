#pragma once

#include "vcl/Forms.h"

#include <string>

// Full path of the settings file: the running executable's path with the extension ".ini".
// Empty until the main window is first shown.
extern std::string IniFileName;

// The screen cursor that ChangeCursor replaced; one slot, so the pair never nests.
extern vcl::TCursor SavedCursor;

// Remembers the screen cursor in SavedCursor, then shows cursor instead.
void ChangeCursor(vcl::TCursor cursor);
// Shows SavedCursor again.
void RestoreCursor();

// Reads the window's position and size, the name column's width, the grid font and the three
// options from IniFileName into MainWindow, each value applied as soon as it is read; a value
// missing or unreadable keeps what the window has (the list is sorted by default). The file is
// read once, with one wait of about a second for another program's lock on it; every value is
// missing when the lock is still held then. Ends by bringing the toggle buttons in line. An
// exception while a value is applied passes on; the values after it are not read.
void LoadSettings();

// Writes the same values into IniFileName, every value every time. True when all were written,
// or when a write was refused and the user chose "OK" in the error box that says so; false when
// the user chose "Cancel" there. Another program's lock on the file is waited for about two
// seconds in all before a write counts as refused. Failures other than a refused write pass on.
bool SaveSettings();
