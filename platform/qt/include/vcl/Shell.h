#pragma once

#include <QString>

#include <functional>

class QObject;

namespace vcl {

// Receives the outcome of one ShellExecute call: true when the desktop took the document.
using ShellCompletion = std::function<void(bool opened)>;

// Hands document, unchanged and as one argument, to the desktop's opener (xdg-open, looked up
// on PATH; never through a shell) and returns at once. done runs once, later, from the event
// loop: false when the opener is not on PATH, cannot be started, crashes or exits with a
// non-zero status (as it does when no handler is registered or the handler fails); true when
// it exits with 0, or is still running after five seconds (without a desktop environment
// xdg-open runs the handler itself and stays until it ends). done does not run once context
// is destroyed (a null context never is); an opener still running then is stopped, the
// handler it launched is not.
// Every call is independent of the others: a second call while one is waiting starts a second
// opener, and each gets its own outcome.
void ShellExecute(const QString& document, QObject* context, ShellCompletion done);

// Answers one ShellExecute call instead of the desktop: gets the document, returns whether it
// was opened.
using ShellHandler = std::function<bool(const QString& document)>;

// Routes every ShellExecute call to handler until it is reset with an empty handler; the
// outcome still reaches done later, from the event loop. Tests use it to see what would have
// been opened.
void SetShellHandler(ShellHandler handler);

}  // namespace vcl
