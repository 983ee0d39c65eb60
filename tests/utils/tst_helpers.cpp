/*
 * Table-driven checks of the text helpers: duration texts, input cleaning, the form validators and
 * genre names. For each test, QtTest first runs the `_data` slot to fill a table, then the test
 * slot once per row, which fetches its columns by name and compares one call's answer. The rows
 * share no state, so they can be added, removed or reordered freely. Column types must match
 * exactly what is streamed in and fetched, hence the casts and the explicit QVariant and QString
 * values.
 */
#include "utils/genre_utils.h"
#include "utils/utils.h"
#include "utils/validator.h"

#include <QTest>

#include <stdexcept>

// Checks return nothing when valid; the tables write that as a null QString.
static QString messageOf(const std::optional<QString> &result)
{
    // A null QString equals an empty one in QCOMPARE, so the tables tell a message from no
    // message, but not an empty message from none.
    return result.value_or(QString());
}

class HelpersTest : public QObject
{
    Q_OBJECT

private slots:
    // QtTest pairs the slots by name, the test's plus `_data`; rename both together, or the test
    // runs without its table.
    void formatDuration_data();
    void formatDuration();

    void cleanInput_data();
    void cleanInput();
    void validateEmail_data();
    void validateEmail();
    void validatePassword_data();
    void validatePassword();
    void validateName_data();
    void validateName();

    void extractGenreName_data();
    void extractGenreName();
    void extractGenreNames_data();
    void extractGenreNames();
    void contentContainsGenre_data();
    void contentContainsGenre();
    void contentContainsGenreFailsOnANonList_data();
    void contentContainsGenreFailsOnANonList();
};

void HelpersTest::formatDuration_data()
{
    QTest::addColumn<qint64>("seconds");
    QTest::addColumn<QString>("text");
    // Zero is a case of its own, a bare 0 without a unit, while 45 seconds below round down to 0m.
    QTest::newRow("zero") << qint64(0) << "0";
    QTest::newRow("seconds only") << qint64(45) << "0m";
    QTest::newRow("a minute") << qint64(60) << "1m";
    QTest::newRow("an hour") << qint64(3600) << "1h";
    QTest::newRow("an hour and a minute") << qint64(3660) << "1h 1m";
    // 86399 is 23 hours (82800), 59 minutes (3540) and 59 seconds; the seconds are dropped, not
    // rounded up to a day.
    QTest::newRow("a second short of a day") << qint64(86399) << "23h 59m";
    QTest::newRow("a day") << qint64(86400) << "1d";
    QTest::newRow("a day and an hour") << qint64(90000) << "1d 1h";
    // 86460 is 86400 + 60: the hour part is zero and is left out, not written as 0h.
    QTest::newRow("a day and a minute") << qint64(86460) << "1d 1m";
    QTest::newRow("a day, an hour, a minute, a second") << qint64(90061) << "1d 1h 1m";
    // Days are the largest unit, so 400 of them stay days; the product, 34567200, still fits an
    // int before the cast.
    QTest::newRow("many days") << qint64(400 * 86400 + 7200) << "400d 2h";
    // The remainder within a day is taken as positive: -60 becomes 86400 - 60 = 86340 seconds,
    // which is 23h 59m, and no negative day is written.
    QTest::newRow("negative minute counts back from a day") << qint64(-60) << "23h 59m";
}

void HelpersTest::formatDuration()
{
    QFETCH(qint64, seconds);
    QFETCH(QString, text);
    QCOMPARE(Utils::formatDuration(seconds), text);
}

void HelpersTest::cleanInput_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("cleaned");
    QTest::newRow("zero-width space") << QStringLiteral("a\u200Bb") << "ab";
    QTest::newRow("zero-width non-joiner") << QStringLiteral("a\u200Cb") << "ab";
    QTest::newRow("zero-width joiner") << QStringLiteral("a\u200Db") << "ab";
    QTest::newRow("byte-order mark") << QStringLiteral("\uFEFFab") << "ab";
    // The no-break space is deleted, not turned into a plain space, so the words on both sides of
    // it join.
    QTest::newRow("no-break space inside") << QStringLiteral("a\u00A0b") << "ab";
    QTest::newRow("pop directional formatting") << QStringLiteral("a\u202Cb") << "ab";
    QTest::newRow("left-to-right override") << QStringLiteral("a\u202Db") << "ab";
    // U+202E comes right after the two removed characters above, U+202C and U+202D; this row pins
    // where the removal stops.
    QTest::newRow("right-to-left override kept")
        << QStringLiteral("a\u202Eb") << QStringLiteral("a\u202Eb");
    // The order matters: removing first leaves plain spaces and a tab at the ends, which trimming
    // then takes off. Trimming first would stop at the zero-width space and leave a blank before
    // the a.
    QTest::newRow("trimmed once removed") << QStringLiteral(" \u200B a b \u00A0\t") << "a b";
}

void HelpersTest::cleanInput()
{
    QFETCH(QString, input);
    QFETCH(QString, cleaned);
    QCOMPARE(Validator::cleanInput(input), cleaned);
}

void HelpersTest::validateEmail_data()
{
    const QString required = QStringLiteral("Email is required");
    const QString invalid = QStringLiteral("Invalid email address");
    QTest::addColumn<QString>("email");
    QTest::addColumn<QString>("message");

    QTest::newRow("none") << QString() << required;
    QTest::newRow("empty") << QString("") << required;
    // Only an empty text counts as missing here. Spaces are something typed, so they give the
    // invalid message, unlike in a name, where they give the required one.
    QTest::newRow("spaces only") << QString("   ") << invalid;

    QTest::newRow("plain") << "user@example.com" << QString();
    QTest::newRow("dots and subdomains") << "first.last@mail.example.co.ug" << QString();
    QTest::newRow("every allowed sign") << "a!#$%&'*+-/=?^_`{|}~z@example.com" << QString();
    QTest::newRow("upper case and digits") << "USER99@EXAMPLE123.COM" << QString();
    QTest::newRow("hyphen inside label") << "u@my-host.example.org" << QString();
    // The top-level label may hold digits and hyphens when it is in the xn-- form, though a plain
    // numeric one is refused further down.
    QTest::newRow("punycode top-level domain") << "u@example.xn--p1ai" << QString();
    // 64 is the longest local part accepted; the row with 65 below is the other side of that
    // limit.
    QTest::newRow("local part of 64") << QString(64, u'a') + "@example.com" << QString();
    QTest::newRow("trailing no-break space")
        << QStringLiteral("user@example.com\u00A0") << QString();
    // The address is cleaned before it is checked, so invisible characters pasted in with it, even
    // inside the domain, don't make it invalid.
    QTest::newRow("pasted zero-width space")
        << QStringLiteral("\u200Buser@exam\u200Bple.com") << QString();

    QTest::newRow("no at sign") << "user.example.com" << invalid;
    QTest::newRow("two at signs") << "user@@example.com" << invalid;
    QTest::newRow("no local part") << "@example.com" << invalid;
    QTest::newRow("no domain") << "user@" << invalid;
    QTest::newRow("no top-level domain") << "user@localhost" << invalid;
    QTest::newRow("one-letter top-level domain") << "user@example.c" << invalid;
    // The last label is the single digit 1, so a dotted IPv4 address can't pass as a domain name.
    QTest::newRow("numeric top-level domain") << "user@10.0.0.1" << invalid;
    QTest::newRow("leading dot") << ".user@example.com" << invalid;
    QTest::newRow("trailing dot") << "user.@example.com" << invalid;
    QTest::newRow("double dot") << "us..er@example.com" << invalid;
    QTest::newRow("empty domain label") << "user@example..com" << invalid;
    QTest::newRow("domain ends with dot") << "user@example.com." << invalid;
    QTest::newRow("label begins with hyphen") << "user@-example.com" << invalid;
    QTest::newRow("label ends with hyphen") << "user@example-.com" << invalid;
    QTest::newRow("underscore in domain") << "user@exa_mple.com" << invalid;
    QTest::newRow("space inside") << "us er@example.com" << invalid;
    // The x keeps the newline inside the text, where trimming can't take it off; the check has to
    // cover the whole text, not just its first line.
    QTest::newRow("newline at end") << "user@example.com\nx" << invalid;
    QTest::newRow("quoted local part") << "\"us er\"@example.com" << invalid;
    QTest::newRow("address literal") << "user@[127.0.0.1]" << invalid;
    QTest::newRow("local part of 65") << QString(65, u'a') + "@example.com" << invalid;
    QTest::newRow("domain label of 64") << "user@" + QString(64, u'a') + ".com" << invalid;
    // 5 + 4 × 62 + 3 dots + 4 for .com makes 260 characters. The labels stay under the 64 refused
    // above and the local part is short, so only the total length can refuse it.
    QTest::newRow("longer than 254") << "user@" + QString(62, u'a') + "." + QString(62, u'b') + "."
            + QString(62, u'c') + "." + QString(62, u'd')
            + ".com" << invalid;
    QTest::newRow("non-ASCII local part") << QStringLiteral("jos\u00E9@example.com") << invalid;
    QTest::newRow("non-ASCII domain") << QStringLiteral("user@b\u00FCcher.de") << invalid;
}

void HelpersTest::validateEmail()
{
    QFETCH(QString, email);
    QFETCH(QString, message);
    QCOMPARE(messageOf(Validator::validateEmail(email)), message);
}

void HelpersTest::validatePassword_data()
{
    const QString tooShort = QStringLiteral("Password must be at least 8 characters long");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("message");
    QTest::newRow("none") << QString() << "Password is required";
    QTest::newRow("empty") << QString("") << "Password is required";
    // The required message is for an empty text only; eight spaces get past that check and are
    // then too short, as the length is taken after trimming.
    QTest::newRow("eight spaces") << QString(8, u' ') << tooShort;
    // Eight units as typed, but seven once the zero-width space is removed, and the cleaned length
    // is what counts.
    QTest::newRow("seven and a zero-width space") << QStringLiteral("abcdefg\u200B") << tooShort;
    QTest::newRow("seven") << "abcdefg" << tooShort;
    QTest::newRow("eight") << "abcdefgh" << QString();
    QTest::newRow("eight with spaces inside") << "ab cd ef" << QString();
    // QString counts UTF-16 units: each of these characters takes two, so 4 × 2 = 8 reaches the
    // minimum.
    QTest::newRow("four surrogate pairs are eight units") << QStringLiteral("🎬🎬🎬🎬") << QString();
}

void HelpersTest::validatePassword()
{
    QFETCH(QString, password);
    QFETCH(QString, message);
    QCOMPARE(messageOf(Validator::validatePassword(password)), message);
}

void HelpersTest::validateName_data()
{
    const QString tooShort = QStringLiteral("Name must be 3 or more characters");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");
    QTest::newRow("none") << QString() << "Name is required";
    QTest::newRow("empty") << QString("") << "Name is required";
    // For a name the emptiness check comes after trimming, so spaces alone are a missing name.
    QTest::newRow("spaces only") << "    "
                                 << "Name is required";
    QTest::newRow("two letters in spaces") << "  Jo  " << tooShort;
    // Zero-width spaces aren't whitespace to trimming, so the text doesn't count as missing;
    // cleaning then leaves nothing, which is shorter than 3.
    QTest::newRow("zero-width spaces only") << QStringLiteral("\u200B\u200B\u200B") << tooShort;
    // Three units as typed, two after the joiner is removed.
    QTest::newRow("two letters and a joiner") << QStringLiteral("Jo\u200D") << tooShort;
    QTest::newRow("three letters") << "Ann" << QString();
    QTest::newRow("three letters in spaces") << "  Ann " << QString();
}

void HelpersTest::validateName()
{
    QFETCH(QString, name);
    QFETCH(QString, message);
    QCOMPARE(messageOf(Validator::validateName(name)), message);
}

void HelpersTest::extractGenreName_data()
{
    QTest::addColumn<QVariant>("element");
    QTest::addColumn<QString>("name"); // null: no name
    QTest::newRow("none") << QVariant() << QString();
    QTest::newRow("null") << QVariant::fromValue(nullptr) << QString();
    QTest::newRow("plain name") << QVariant("Action") << "Action";
    QTest::newRow("padded name") << QVariant("  Action \t") << "Action";
    QTest::newRow("empty text") << QVariant("") << QString();
    QTest::newRow("spaces only") << QVariant("   ") << QString();
    // Text that starts with a brace is read as JSON, and the name found in it is trimmed like a
    // plain one.
    QTest::newRow("JSON object") << QVariant(R"({"name": " Drama "})") << "Drama";
    QTest::newRow("JSON object after spaces")
        << QVariant(R"(  {"id": 4, "name": "Comedy"})") << "Comedy";
    QTest::newRow("JSON object without name") << QVariant(R"({"id": 4})") << QString();
    QTest::newRow("JSON object with null name") << QVariant(R"({"name": null})") << QString();
    QTest::newRow("JSON object with blank name") << QVariant(R"({"name": "  "})") << QString();
    // A name that isn't text is converted, not dropped: the number 7 gives "7".
    QTest::newRow("JSON object with number name") << QVariant(R"({"name": 7})") << "7";
    // When the text after the brace doesn't parse, the whole text, trimmed, is taken as the name.
    QTest::newRow("not JSON after brace") << QVariant("  {Drama  ") << "{Drama";
    // Only objects are decoded; the text of an array is kept as it stands.
    QTest::newRow("JSON array text is a name") << QVariant(R"(["Horror"])") << R"(["Horror"])";
    QTest::newRow("number") << QVariant(12) << "12";
    QTest::newRow("bool") << QVariant(true) << "true";
    // An element that is already a map goes by the same rules as the JSON text of an object.
    QTest::newRow("decoded object") << QVariant(QVariantMap { { "name", " Horror" } }) << "Horror";
    QTest::newRow("decoded object without name")
        << QVariant(QVariantMap { { "id", 1 } }) << QString();
}

void HelpersTest::extractGenreName()
{
    QFETCH(QVariant, element);
    QFETCH(QString, name);
    QCOMPARE(GenreUtils::extractGenreName(element).value_or(QString()), name);
}

void HelpersTest::extractGenreNames_data()
{
    QTest::addColumn<QVariantList>("genres");
    QTest::addColumn<QStringList>("names");
    // Four elements give two names: the empty text and the object without a name are left out,
    // with no blank in their place.
    QTest::newRow("mixed forms") << QVariantList { "Action", R"({"name": " Drama "})", "",
        R"({"id": 2})" } << QStringList { "Action", "Drama" };
    // Neither sorted nor made unique: the second Drama stays, and only the invalid element goes.
    QTest::newRow("order and duplicates kept") << QVariantList { "Drama", R"({"name":"Action"})",
        "Drama", QVariant() } << QStringList { "Drama", "Action", "Drama" };
    QTest::newRow("empty") << QVariantList() << QStringList();
}

void HelpersTest::extractGenreNames()
{
    QFETCH(QVariantList, genres);
    QFETCH(QStringList, names);
    QCOMPARE(GenreUtils::extractGenreNames(genres), names);
}

void HelpersTest::contentContainsGenre_data()
{
    QTest::addColumn<QVariantMap>("item");
    QTest::addColumn<QString>("genre");
    QTest::addColumn<bool>("contains");
    const QVariantList genres { "Action", R"({"name": " Drama "})" };
    QTest::newRow("no genre") << QVariantMap { { "title", "x" } } << "Action" << false;
    // A null genre counts as none and gives false, whereas other values that aren't lists throw,
    // as the last test checks.
    QTest::newRow("null genre") << QVariantMap { { "genre", QVariant::fromValue(nullptr) } }
                                << "Action" << false;
    QTest::newRow("plain name") << QVariantMap { { "genre", genres } } << "Action" << true;
    QTest::newRow("name from JSON") << QVariantMap { { "genre", genres } } << "Drama" << true;
    QTest::newRow("case-sensitive") << QVariantMap { { "genre", genres } } << "drama" << false;
    QTest::newRow("absent name") << QVariantMap { { "genre", genres } } << "Horror" << false;
    // With no elements nothing matches, not even an empty genre name.
    QTest::newRow("empty list") << QVariantMap { { "genre", QVariantList() } } << "" << false;
    // A QStringList is accepted as a list too, and its elements are trimmed before they are
    // compared.
    QTest::newRow("string list") << QVariantMap { { "genre", QStringList { " Action" } } }
                                 << "Action" << true;
}

void HelpersTest::contentContainsGenre()
{
    QFETCH(QVariantMap, item);
    QFETCH(QString, genre);
    QFETCH(bool, contains);
    QCOMPARE(GenreUtils::contentContainsGenre(item, genre), contains);
}

void HelpersTest::contentContainsGenreFailsOnANonList_data()
{
    QTest::addColumn<QVariant>("genre");
    QTest::newRow("text") << QVariant("Action");
    // JSON text is decoded for the elements of a list, but not for the list itself, so this throws
    // like other text.
    QTest::newRow("JSON list as text") << QVariant(R"(["Action"])");
    QTest::newRow("map") << QVariant(QVariantMap { { "name", "Action" } });
    QTest::newRow("number") << QVariant(3);
}

void HelpersTest::contentContainsGenreFailsOnANonList()
{
    QFETCH(QVariant, genre);
    const QVariantMap item { { "genre", genre } };
    // The macro passes only when std::invalid_argument or a type derived from it is thrown;
    // returning false would fail the row.
    QVERIFY_THROWS_EXCEPTION(
        std::invalid_argument, GenreUtils::contentContainsGenre(item, QStringLiteral("Action")));
}

// Runs with a QCoreApplication only, so these tests need no display.
QTEST_GUILESS_MAIN(HelpersTest)
#include "tst_helpers.moc"
