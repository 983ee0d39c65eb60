#pragma once

#include <QColor>
#include <QObject>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

// The label colour of CustomButton, derived from its fill.
class CustomButtonColors : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    static CustomButtonColors *create(QQmlEngine *, QJSEngine *);

    // The readable text colour on the fill (readableTextColorOn).
    Q_INVOKABLE static QColor getTextColorForBackground(const QColor &background);

private:
    CustomButtonColors() = default;
};
