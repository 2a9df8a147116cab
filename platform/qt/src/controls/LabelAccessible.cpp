/*
 * Presents labels to screen readers through a factory registered with Qt. Role and actions are
 * worked out at each query, so they follow whether the label is clickable at that moment.
 */
#include "LabelAccessible.h"

#include "vcl/TLabel.h"

namespace vcl {
namespace {

QAccessibleInterface* labelFactory(const QString& className, QObject* object) {
    if (className == QLatin1String(TLabel::staticMetaObject.className())) {
        return new LabelAccessible(static_cast<TLabel*>(object));
    }
    // Null leaves the object to Qt's other factories.
    return nullptr;
}

}  // namespace

LabelAccessible::LabelAccessible(TLabel* label) : QAccessibleWidget(label) {}

TLabel* LabelAccessible::label() const {
    return static_cast<TLabel*>(widget());
}

QString LabelAccessible::text(QAccessible::Text kind) const {
    // A name set explicitly wins over the label's own text.
    if (kind == QAccessible::Name) {
        const QString name = QAccessibleWidget::text(kind);
        return name.isEmpty() ? label()->text() : name;
    }
    return QAccessibleWidget::text(kind);
}

QAccessible::Role LabelAccessible::role() const {
    return label()->IsClickable() ? QAccessible::Link : QAccessible::StaticText;
}

QStringList LabelAccessible::actionNames() const {
    if (label()->IsClickable()) {
        return {pressAction()};
    }
    return {};
}

void LabelAccessible::doAction(const QString& action) {
    if (action == pressAction() && label()->IsClickable()) {
        emit label()->Click();
    }
}

void InstallLabelAccessibility() {
    // The initialiser runs on the first call only, though each TLabel constructor calls this
    // function.
    static const bool installed = [] {
        QAccessible::installFactory(labelFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

}  // namespace vcl
