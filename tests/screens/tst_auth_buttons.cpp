// The shared buttons of the account forms and other screens: their focus
// look, which keys they act on and which they leave to the views around
// them, and the sizes and colours they derive.

#include "platform/key_value_store.h"
#include "theme/theme_manager.h"
#include "test_folders.h"
#include "widgets/custom_button/custom_button.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml/QQmlExtensionPlugin>
#include <QtTest>

#include <memory>

// Links the statically built QML module into the test program, so that the import line in the test
// windows can find its types.
Q_IMPORT_QML_PLUGIN(RudavizEzAriziPlugin)

namespace {

// One button inside an item that counts the keys the button leaves alone.
const char *kCountingBody = R"(
    property int presses: 0
    property int passedOn: 0
    Item {
        anchors.fill: parent
        Keys.onPressed: (event) => { passedOn++ }
        %1 {
            id: b
            %2
            onPressed: presses++
        }
    }
)";

// Lists everything below the item but not the item itself, each child followed directly by its own
// subtree. A root with children A and B, where A holds a1, gives A, a1, B.
QList<QQuickItem *> descendants(QQuickItem *item)
{
    QList<QQuickItem *> all;
    const auto children = item->childItems();
    for (QQuickItem *child : children) {
        all.append(child);
        all += descendants(child);
    }
    return all;
}

// Matches by class name, base classes included, because Qt Quick's Rectangle and Text have no
// public C++ class. In the order of descendants the first match is the button's outer surface,
// ahead of rectangles nested within it.
QQuickItem *firstOfClass(QQuickItem *root, const char *className)
{
    const auto all = descendants(root);
    for (QQuickItem *item : all) {
        if (item->inherits(className))
            return item;
    }
    return nullptr;
}

} // namespace

// Each test writes a small QML window as text, opens it, sends it real events and reads the result
// back through properties. The engine, store and theme last for the whole suite, while the window
// is replaced for each test and data row.
class TestAuthButtons : public QObject
{
    Q_OBJECT

private:
    // The order of these members matters at the end: they are destroyed from the bottom up, so the
    // window goes before its engine, and the theme before the store it was built on.
    std::unique_ptr<KeyValueStore> m_store;
    std::unique_ptr<ThemeManager> m_theme;
    QQmlEngine m_engine;
    std::unique_ptr<QQuickWindow> m_window;

    // Opens one button inside the counting item. The accent button gets a label only, and extra is
    // ignored for it. For the other types extra follows the preset height, width, textColor and
    // text, and must not name these again, since QML refuses a property set twice.
    QQuickItem *open(const QString &type, const QString &extra = {})
    {
        const QString properties = type == QStringLiteral("AccentElevatedButton")
                ? QStringLiteral("text: \"Save\"")
                : QStringLiteral("height: 48; width: 200; textColor: \"white\"; text: \"Go\"; ") + extra;
        return openWindow(800, QString::fromLatin1(kCountingBody).arg(type, properties));
    }

    // A window whose property `button` is the item with id b in the body.
    QQuickItem *openWindow(int width, const QString &body)
    {
        QQmlComponent component(&m_engine);
        // The body has to hold an item with the id b, or the button property has nothing to refer
        // to. It is filled in last, so a percent sign in it is not taken for a placeholder.
        component.setData(QStringLiteral("import QtQuick\nimport RudavizEzArizi\n"
                                         "Window { width: %1; height: 200; visible: true; property Item button: b; %2 }")
                                  .arg(width)
                                  .arg(body)
                                  .toUtf8(),
                          QUrl());
        // Also destroys the window of an earlier call, so pointers to its items are no longer
        // valid from here on.
        m_window.reset(qobject_cast<QQuickWindow *>(component.create()));
        if (!m_window) {
            qWarning() << component.errors();
            return nullptr;
        }
        if (!QTest::qWaitForWindowExposed(m_window.get()))
            return nullptr;
        return m_window->property("button").value<QQuickItem *>();
    }

    // The counters live in the QML window. presses rises when the button acts, passedOn when a key
    // press reaches the item around it.
    int presses() const { return m_window->property("presses").toInt(); }
    int passedOn() const { return m_window->property("passedOn").toInt(); }

    // A Rectangle's border is a grouped property, held in an object of its own, so its width and
    // colour are read in two steps.
    static QObject *border(QQuickItem *rectangle)
    {
        return rectangle->property("border").value<QObject *>();
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The theme keeps its choice in the store.
        m_store = std::make_unique<KeyValueStore>(testsupport::testDataDir() + QStringLiteral("/kv.sqlite"));
        QVERIFY(m_store->open());
        // The instance is a plain pointer to an object that the suite owns. Store and theme are
        // both set before any window is created.
        KeyValueStore::setInstance(m_store.get());
        m_theme = std::make_unique<ThemeManager>(*m_store);
        ThemeManager::setInstance(m_theme.get());
        m_engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    }

    // Runs after every data row as well as after every test, so no focus or count carries over to
    // the next window.
    void cleanup()
    {
        m_window.reset();
    }

    void theFocusedButtonShowsItsBorderAndALighterFill_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("extra");
        QTest::addColumn<QColor>("fill");
        QTest::addColumn<QColor>("borderColor");
        QTest::addColumn<qreal>("borderWidth");
        // With nothing extra set, this row pins down the button's own defaults for fill, border
        // colour and border width.
        QTest::newRow("default colours") << "CustomElevatedButton" << "" << QColor(0xFF1976D2)
                                         << QColor(Qt::white) << 2.0;
        QTest::newRow("the form's colours") << "CustomElevatedButton"
                                            << "color: \"#6366F1\"; focusBorderColor: \"#FFEB3B\"; focusBorderWidth: 3"
                                            << QColor(0xFF6366F1) << QColor(0xFFFFEB3B) << 3.0;
        QTest::newRow("icon button") << "CustomElevatedIconButton" << "color: \"#4CAF50\"" << QColor(0xFF4CAF50)
                                     << QColor(Qt::white) << 2.0;
    }

    void theFocusedButtonShowsItsBorderAndALighterFill()
    {
        QFETCH(QString, type);
        QFETCH(QString, extra);
        QFETCH(QColor, fill);
        QFETCH(QColor, borderColor);
        QFETCH(qreal, borderWidth);
        QQuickItem *button = open(type, extra);
        QVERIFY(button);
        QQuickItem *surface = firstOfClass(button, "QQuickRectangle");
        QVERIFY(surface);
        QCOMPARE(surface->property("color").value<QColor>(), fill);
        // The border exists before focus too, but with a width of 0, so it cannot be seen.
        QCOMPARE(border(surface)->property("width").toReal(), 0.0);

        button->forceActiveFocus();
        QColor lighter = fill;
        // The lighter look is the same colour at 80 % opacity: alpha 204 of 255, so #1976D2
        // becomes #CC1976D2.
        lighter.setAlphaF(0.8);
        // Tried repeatedly, as the change need not be complete when the focus call returns. The
        // rgba values compare eight bits a channel, which keeps finer rounding differences out.
        QTRY_COMPARE(surface->property("color").value<QColor>().rgba(), lighter.rgba());
        QCOMPARE(border(surface)->property("color").value<QColor>(), borderColor);
        QCOMPARE(border(surface)->property("width").toReal(), borderWidth);
        QCOMPARE(surface->property("radius").toReal(),
                 type == QStringLiteral("CustomElevatedButton") ? 10.0 : 32.0);
    }

    // In each row the two expected counts add up to 1: a key press is either acted on or passed to
    // the item around the button, never both and never lost.
    void onlyAFreshActivationKeyActs_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("autoRepeat");
        QTest::addColumn<int>("presses");
        QTest::addColumn<int>("passedOn");
        const QStringList types { "CustomElevatedButton", "CustomElevatedIconButton" };
        for (const QString &type : types) {
            const QByteArray t = type.toLatin1();
            QTest::newRow(t + " return") << type << int(Qt::Key_Return) << false << 1 << 0;
            QTest::newRow(t + " enter") << type << int(Qt::Key_Enter) << false << 1 << 0;
            QTest::newRow(t + " select") << type << int(Qt::Key_Select) << false << 1 << 0;
            // A held key repeats its press, and these repeats must not act again. They are passed
            // on like keys the button has no use for.
            QTest::newRow(t + " held return") << type << int(Qt::Key_Return) << true << 0 << 1;
            QTest::newRow(t + " space") << type << int(Qt::Key_Space) << false << 0 << 1;
            QTest::newRow(t + " arrow") << type << int(Qt::Key_Down) << false << 0 << 1;
        }
        // Unlike the two custom buttons, the accent button does act on Space.
        QTest::newRow("accent space") << "AccentElevatedButton" << int(Qt::Key_Space) << false << 1 << 0;
        QTest::newRow("accent arrow") << "AccentElevatedButton" << int(Qt::Key_Up) << false << 0 << 1;
    }

    void onlyAFreshActivationKeyActs()
    {
        QFETCH(QString, type);
        QFETCH(int, key);
        QFETCH(bool, autoRepeat);
        QFETCH(int, presses);
        QFETCH(int, passedOn);
        QQuickItem *button = open(type);
        QVERIFY(button);
        button->forceActiveFocus();

        // Built by hand because the helpers for key clicks offer no way to set the auto-repeat
        // flag. Sent to the window, it reaches whichever item has the focus.
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(), autoRepeat);
        QCoreApplication::sendEvent(m_window.get(), &press);
        // Completes the key stroke, for a button that acts on the release. It cannot raise
        // passedOn, as the outer item counts presses alone.
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
        QCoreApplication::sendEvent(m_window.get(), &release);

        // The fetched columns hide the counter methods of the same names, hence the explicit this.
        QCOMPARE(this->presses(), presses);
        QCOMPARE(this->passedOn(), passedOn);
    }

    void aClickActs()
    {
        QQuickItem *button = open(QStringLiteral("CustomElevatedButton"));
        QVERIFY(button);
        const QPointF centre = button->mapToScene(QPointF(button->width() / 2, button->height() / 2));
        QTest::mouseClick(m_window.get(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
        QCOMPARE(presses(), 1);
    }

    // The style gives a size and a weight but no colour. The label must take the size and leave
    // its colour alone, while textColor goes to the tint of the icon.
    void theIconLabelKeepsAStyleWithoutColour()
    {
        QQuickItem *button = openWindow(400, QStringLiteral(
                "CustomElevatedIconButton { id: b; height: 48; text: \"Play\"; textColor: \"#FF5722\";"
                " textStyle: ({ size: 20, weight: 700 }) }"));
        QVERIFY(button);
        QQuickItem *label = firstOfClass(button, "QQuickText");
        QVERIFY(label);
        QCOMPARE(label->property("font").value<QFont>().pixelSize(), 20);
        QVERIFY(label->property("color").value<QColor>() != QColor(0xFFFF5722));
        QQuickItem *tint = nullptr;
        for (QQuickItem *item : descendants(button)) {
            // The tint is recognized by having both a cached and a color property, which spares
            // the test its type. If several items match, the last one is kept.
            if (item->property("cached").isValid() && item->property("color").isValid())
                tint = item;
        }
        QVERIFY(tint);
        QCOMPARE(tint->property("color").value<QColor>(), QColor(0xFFFF5722));
    }

    // The two rows sit on either side of the limit: at 599 the small sizes still hold, at 600 the
    // large ones begin.
    void theAccentButtonFollowsTheWindowWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<qreal>("height");
        QTest::addColumn<int>("labelSize");
        QTest::newRow("599") << 599 << 48.0 << 16;
        QTest::newRow("600") << 600 << 58.0 << 18;
    }

    void theAccentButtonFollowsTheWindowWidth()
    {
        QFETCH(int, width);
        QFETCH(qreal, height);
        QFETCH(int, labelSize);
        QQuickItem *button = openWindow(width, QStringLiteral("AccentElevatedButton { id: b; text: \"Save\" }"));
        QVERIFY(button);
        QCOMPARE(button->height(), height);
        QCOMPARE(firstOfClass(button, "QQuickText")->property("font").value<QFont>().pixelSize(), labelSize);
    }

    // The label is black or white, whichever suits the fill. Light red and blue both have one
    // channel at its maximum yet need different labels, so the strongest channel alone cannot
    // decide.
    void theCustomButtonLabelFollowsItsFill_data()
    {
        QTest::addColumn<QColor>("fill");
        QTest::addColumn<QColor>("label");
        QTest::newRow("white") << QColor(Qt::white) << QColor(Qt::black);
        QTest::newRow("black") << QColor(Qt::black) << QColor(Qt::white);
        QTest::newRow("grey") << QColor(0xFF9E9E9E) << QColor(Qt::black);
        QTest::newRow("light red") << QColor::fromRgbF(1, 0.32f, 0.32f) << QColor(Qt::black);
        QTest::newRow("blue") << QColor(Qt::blue) << QColor(Qt::white);
    }

    void theCustomButtonLabelFollowsItsFill()
    {
        QFETCH(QColor, fill);
        QFETCH(QColor, label);
        QCOMPARE(CustomButtonColors::getTextColorForBackground(fill), label);
    }

    void theCustomButtonDrawsItsLabelInThatColour()
    {
        QQuickItem *button = openWindow(300, QStringLiteral(
                "CustomButton { id: b; text: \"Retry\"; backgroundColor: \"#9E9E9E\"; height: 40 }"));
        QVERIFY(button);
        QCOMPARE(firstOfClass(button, "QQuickText")->property("color").value<QColor>(), QColor(Qt::black));
        // Set through the property system, so the bindings in the button react as they would to
        // QML. The fill becomes translucent and the label has to stay black, as the last check
        // shows.
        button->setProperty("isHighlighted", true);
        QColor lighter(0xFF9E9E9E);
        lighter.setAlphaF(0.8);
        QTRY_COMPARE(firstOfClass(button, "QQuickRectangle")->property("color").value<QColor>().rgba(),
                     lighter.rgba());
        QCOMPARE(firstOfClass(button, "QQuickText")->property("color").value<QColor>(), QColor(Qt::black));
    }
};

// Unlike the guiless variant, this creates a GUI application, which the windows here need.
QTEST_MAIN(TestAuthButtons)
#include "tst_auth_buttons.moc"
