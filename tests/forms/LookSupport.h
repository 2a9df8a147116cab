#pragma once

#include <QApplication>
#include <QColor>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

// The relative luminance of colour, from 0 (black) to 1 (white), as WCAG 2 defines it.
inline double relativeLuminance(const QColor& colour) {
    const auto linear = [](double channel) {
        return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) +
           0.0722 * linear(colour.blueF());
}

// The WCAG 2 contrast ratio of two colours: 1 for equal luminance, 21 for black and white.
inline double contrastRatio(const QColor& a, const QColor& b) {
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The palette that Qt's GTK platform theme (qt6-gtk-platformtheme) gives under
// GTK_THEME=Adwaita:dark, with the Fusion style: a dark theme whose bevel colours lie close
// together.
inline QPalette gtkAdwaitaDarkPalette() {
    QPalette palette;
    const std::pair<QPalette::ColorRole, QRgb> roles[] = {
        {QPalette::Window, 0x323232},
        {QPalette::WindowText, 0xf0f0f0},
        {QPalette::Button, 0x323232},
        {QPalette::ButtonText, 0xf0f0f0},
        {QPalette::Light, 0x4b4b4b},
        {QPalette::Midlight, 0x2a2a2a},
        {QPalette::Mid, 0x262626},
        {QPalette::Dark, 0x212121},
        {QPalette::Shadow, 0x191919},
        {QPalette::Base, 0x242424},
        {QPalette::AlternateBase, 0x2a2a2a},
        {QPalette::Text, 0xf0f0f0},
        {QPalette::BrightText, 0xffffff},
        {QPalette::Highlight, 0x308cc6},
        {QPalette::HighlightedText, 0xf0f0f0},
    };
    for (const auto& [role, rgb] : roles) {
        palette.setColor(role, QColor(rgb));
    }
    return palette;
}

// The application's style and palette while this lives; the ones before are restored after.
class ScopedLook {
public:
    ScopedLook(const QString& style, const QPalette& palette) : ScopedLook() {
        QApplication::setStyle(style);
        QApplication::setPalette(palette);
    }
    // The application takes style over; the palette stays.
    explicit ScopedLook(QStyle* style) : ScopedLook() { QApplication::setStyle(style); }
    ~ScopedLook() {
        QApplication::setStyle(savedStyle_);
        QApplication::setPalette(savedPalette_);
    }
    ScopedLook(const ScopedLook&) = delete;
    ScopedLook& operator=(const ScopedLook&) = delete;

private:
    ScopedLook()
        : savedStyle_(QApplication::style()->name()), savedPalette_(QApplication::palette()) {}

    QString savedStyle_;
    QPalette savedPalette_;
};

// Data rows of the columns "style" and "palette": every style this machine has (Fusion and
// Windows, and those a desktop installs, such as Adwaita and Adwaita-Dark) with its own
// palette, and Fusion with the palette of GTK's Adwaita dark.
inline void addLookRows() {
    QTest::addColumn<QString>("style");
    QTest::addColumn<QPalette>("palette");
    for (const QString& key : QStyleFactory::keys()) {
        const std::unique_ptr<QStyle> style(QStyleFactory::create(key));
        QTest::addRow("%s", qPrintable(key)) << key << style->standardPalette();
    }
    QTest::newRow("Fusion, GTK's Adwaita dark") << "Fusion" << gtkAdwaitaDarkPalette();
}
