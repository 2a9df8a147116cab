#pragma once

#include <QtGui/qguiapplication_platform.h>
#include <QGuiApplication>

namespace vcl {

// The toolkit's X11 interface where the program shows its windows on an X server; nullptr
// elsewhere, also on platforms (offscreen) that offer the interface without a connection.
inline QNativeInterface::QX11Application* X11Application() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 != nullptr && x11->connection() != nullptr ? x11 : nullptr;
}

}  // namespace vcl
