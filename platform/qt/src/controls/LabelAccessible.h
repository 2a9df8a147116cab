#pragma once

#include <QAccessibleWidget>

namespace vcl {

class TLabel;

// A TLabel as a screen reader sees it: its text as its name; a clickable label is a link
// whose press action clicks it.
class LabelAccessible : public QAccessibleWidget {
public:
    explicit LabelAccessible(TLabel* label);

    QString text(QAccessible::Text kind) const override;
    QAccessible::Role role() const override;
    QStringList actionNames() const override;
    void doAction(const QString& action) override;

private:
    TLabel* label() const;
};

// Makes every TLabel use LabelAccessible. Safe to call more than once.
void InstallLabelAccessibility();

}  // namespace vcl
