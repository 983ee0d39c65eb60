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

    // Black on fills whose luminance (0.299 R + 0.587 G + 0.114 B, each
    // 0 to 1) is above 0.5, white otherwise.
    Q_INVOKABLE static QColor getTextColorForBackground(const QColor &background);

private:
    CustomButtonColors() = default;
};
