/*
 * Makes the list of colours for the dialog's colour box out of a table of standard colours and a
 * table of system colour names. The current colour is added when the first table lacks it, so the
 * caller can find it in the result.
 */
#include "FontColors.h"

#include <algorithm>
#include <array>

namespace vcl {
namespace {

struct NamedColor {
    TColor color;
    const char* name;
};

// Red is in the lowest byte and blue in the highest of the three: 0x0000FF is Red, 0xFF0000 Blue.
constexpr NamedColor kStandardColors[] = {
    {0x000000, "Black"},  {0x000080, "Maroon"},  {0x008000, "Green"}, {0x008080, "Olive"},
    {0x800000, "Navy"},   {0x800080, "Purple"},  {0x808000, "Teal"},  {0x808080, "Gray"},
    {0xC0C0C0, "Silver"}, {0x0000FF, "Red"},     {0x00FF00, "Lime"},  {0x00FFFF, "Yellow"},
    {0xFF0000, "Blue"},   {0xFF00FF, "Fuchsia"}, {0xFFFF00, "Aqua"},  {0xFFFFFF, "White"},
};

// By system colour index.
constexpr std::array kSystemColorNames = {
    "Scroll bar",
    "Desktop",
    "Active caption",
    "Inactive caption",
    "Menu",
    "Window",
    "Window frame",
    "Menu text",
    "Window text",
    "Caption text",
    "Active border",
    "Inactive border",
    "Application workspace",
    "Highlight",
    "Highlight text",
    "Button face",
    "Button shadow",
    "Gray text",
    "Button text",
    "Inactive caption text",
    "Button highlight",
    "3D dark shadow",
    "3D light",
    "Info text",
    "Info background",
};

QString nameOf(TColor color) {
    if (!IsSystemColor(color)) {
        return QStringLiteral("Custom");
    }
    // Dropping the top bit leaves the index: 0x80000008 gives 8, "Window text". An index past the
    // table, such as 25, is shown by its number.
    const auto index = static_cast<std::size_t>(color & 0x7FFFFFFF);
    if (index < kSystemColorNames.size()) {
        return QString::fromLatin1(kSystemColorNames[index]);
    }
    return QStringLiteral("System colour %1").arg(index);
}

}  // namespace

std::vector<ColorChoice> ColorChoicesFor(TColor current) {
    std::vector<ColorChoice> choices;
    for (const auto& [color, name] : kStandardColors) {
        choices.push_back({color, QString::fromLatin1(name)});
    }
    // Values are compared, not appearances: a system colour that looks black still gets its own
    // entry and remains a system colour.
    const bool standard =
        std::any_of(std::begin(kStandardColors), std::end(kStandardColors),
                    [current](const NamedColor& c) { return c.color == current; });
    if (!standard) {
        choices.push_back({current, nameOf(current)});
    }
    return choices;
}

}  // namespace vcl
