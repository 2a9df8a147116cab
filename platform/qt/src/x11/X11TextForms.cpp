#include "X11TextForms.h"

#include "X11Atoms.h"
#include "Xcb.h"
#include "vcl/TextDecoder.h"
#include "vcl/VisibleText.h"

#include <QByteArray>

// Xlib last: its macros (None, Bool, Status) would clash with Qt's names.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace vcl {
namespace {

// Xlib's conversion of UTF-8 text into one encoding of the ICCCM, as every Xlib client makes
// it; nothing when Xlib has no converter for the locale.
void appendXlibForm(std::vector<SelectionForm>& forms, Display* display, xcb_atom_t target,
                    const QByteArray& utf8, XICCEncodingStyle style) {
    char* list[] = {const_cast<char*>(utf8.constData())};
    XTextProperty property{};
    // A positive result counts characters that had to be replaced: the text is still there.
    if (Xutf8TextListToTextProperty(display, list, 1, style, &property) < 0) {
        return;
    }
    const auto* value = reinterpret_cast<const char*>(property.value);
    forms.push_back({target, xcb_atom_t(property.encoding), std::string(value, property.nitems)});
    XFree(property.value);
}

}  // namespace

std::vector<SelectionForm> TextForms(std::string_view line) {
    auto* x11 = X11Application();
    if (x11 == nullptr) {
        return {};
    }
    const X11Atoms& atoms = X11Atoms::Of(x11->connection());
    std::vector<SelectionForm> forms;
    forms.push_back({atoms.textPlain, atoms.textPlain, std::string(line)});
    const QByteArray utf8 = FromAnsi(line).toUtf8();
    if (TextDecoder::UserDefault().IsValid(line)) {
        forms.push_back({atoms.textPlainUtf8, atoms.textPlainUtf8, utf8.toStdString()});
    }
    forms.push_back({atoms.utf8String, atoms.utf8String, utf8.toStdString()});
    if (Display* display = x11->display()) {
        appendXlibForm(forms, display, XCB_ATOM_STRING, utf8, XStringStyle);
        appendXlibForm(forms, display, atoms.compoundText, utf8, XCompoundTextStyle);
        appendXlibForm(forms, display, atoms.text, utf8, XStdICCTextStyle);
    }
    return forms;
}

}  // namespace vcl
