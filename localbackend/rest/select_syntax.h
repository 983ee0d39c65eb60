#pragma once

#include <QList>
#include <QString>

namespace localbackend {

// One item of `select=`: `*`, a column, or an embedded resource.
struct SelectItem {
    enum class Kind { Star, Column, Embed };
    Kind kind = Kind::Column;
    QString name;           // column, or the embedded table / foreign-key column
    QString alias;          // output key when renamed
    QString hint;           // `!fk_name` or `!column`
    bool inner = false;     // `!inner`
    bool emptyEmbed = false;  // `rel()`: filters only, left out of the output
    QList<SelectItem> children;

    QString outputKey() const { return alias.isEmpty() ? name : alias; }
};

// Throws RestError (PGRST100) on syntax the server rejects.
QList<SelectItem> parseSelect(const QString &text);

} // namespace localbackend
