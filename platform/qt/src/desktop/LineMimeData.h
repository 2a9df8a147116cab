#pragma once

#include <QMimeData>
#include <QString>
#include <QStringList>

#include <string_view>

namespace vcl {

// A copied line for the toolkit's clipboard: text/plain holds its bytes as they are and, only
// where they are valid text in the locale's codeset, text/plain;charset=utf-8 their text in
// UTF-8. Asked for text/plain as a string (text(), and the platforms that put text/plain on the
// system clipboard as text, Wayland's among them) it gives the text the grid shows, each invalid
// byte as U+FFFD, never the bytes read as UTF-8. A text/plain;charset=utf-8 that a platform adds
// for a line that is no text (Wayland's copies the bytes there) is never offered nor read.
class LineMimeData final : public QMimeData {
public:
    explicit LineMimeData(std::string_view line);

    bool hasFormat(const QString& mimeType) const override;
    QStringList formats() const override;

protected:
    QVariant retrieveData(const QString& mimeType, QMetaType type) const override;

private:
    bool isHidden(const QString& mimeType) const;

    QString text_;
    bool isText_;
};

}  // namespace vcl
