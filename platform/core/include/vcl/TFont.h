#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace vcl {

// Explicit colours are 0x00BBGGRR (red in the low byte); system colours are 0x80000000 + index,
// so they are negative.
using TColor = std::int32_t;

// The system colours the desktop's palette gives (Graphics.h), by their index.
constexpr TColor clWindow = static_cast<TColor>(0x80000005u);
constexpr TColor clWindowText = static_cast<TColor>(0x80000008u);
constexpr TColor clHighlight = static_cast<TColor>(0x8000000Du);
constexpr TColor clHighlightText = static_cast<TColor>(0x8000000Eu);
constexpr TColor clBtnFace = static_cast<TColor>(0x8000000Fu);
constexpr TColor clBtnShadow = static_cast<TColor>(0x80000010u);
constexpr TColor clBtnText = static_cast<TColor>(0x80000012u);
constexpr TColor clBtnHighlight = static_cast<TColor>(0x80000014u);
constexpr TColor clInfoText = static_cast<TColor>(0x80000017u);
constexpr TColor clInfoBk = static_cast<TColor>(0x80000018u);

// True for a system colour (an index into the desktop's colour scheme), false for an RGB value.
constexpr bool IsSystemColor(TColor color) {
    return color < 0;
}

enum class TFontStyle { fsBold, fsItalic, fsUnderline, fsStrikeOut };

// A set of TFontStyle values.
class TFontStyles {
public:
    constexpr TFontStyles() = default;
    constexpr TFontStyles(std::initializer_list<TFontStyle> styles) {
        for (TFontStyle s : styles) {
            Include(s);
        }
    }

    constexpr bool Contains(TFontStyle s) const { return (bits_ & Bit(s)) != 0; }
    constexpr void Include(TFontStyle s) { bits_ = static_cast<std::uint8_t>(bits_ | Bit(s)); }
    friend constexpr bool operator==(TFontStyles, TFontStyles) = default;

private:
    static constexpr unsigned Bit(TFontStyle s) { return 1u << static_cast<unsigned>(s); }
    std::uint8_t bits_ = 0;
};

enum class TFontPitch { fpDefault, fpVariable, fpFixed };

// A font description, as the font dialog edits it and the settings file keeps it. A default TFont
// is the grid's font: Arial, Height -13 (10 points at 96 ppi), clWindowText, no style,
// fpDefault.
class TFont {
public:
    // The longest face name kept, in bytes: the settings file's face names are at most this long.
    static constexpr std::size_t kMaxNameBytes = 31;

    const std::string& Name() const { return name_; }
    // Ignores an empty name; keeps at most the first kMaxNameBytes bytes.
    void SetName(std::string_view name);

    // Negative -c: characters c pixels high, internal leading excluded. Positive c: cells c pixels
    // high, internal leading included.
    int Height() const { return height_; }
    void SetHeight(int height) { height_ = height; }

    // Points from Height at PixelsPerInch: -(Height * 72 / PixelsPerInch), rounded to nearest
    // with halves away from zero.
    int Size() const;
    // Sets Height to -(points * PixelsPerInch / 72), rounded as Size rounds (so a negative size
    // gives a positive Height, a cell height).
    void SetSize(int points);

    // Defaults to 96. Ignores values below 1.
    int PixelsPerInch() const { return pixelsPerInch_; }
    void SetPixelsPerInch(int ppi);

    TFontStyles Style() const { return style_; }
    void SetStyle(TFontStyles style) { style_ = style; }
    TFontPitch Pitch() const { return pitch_; }
    void SetPitch(TFontPitch pitch) { pitch_ = pitch; }
    TColor Color() const { return color_; }
    void SetColor(TColor color) { color_ = color; }

    friend bool operator==(const TFont&, const TFont&) = default;

private:
    std::string name_ = "Arial";
    int height_ = -13;
    int pixelsPerInch_ = 96;
    TFontStyles style_;
    TFontPitch pitch_ = TFontPitch::fpDefault;
    TColor color_ = clWindowText;
};

}  // namespace vcl
