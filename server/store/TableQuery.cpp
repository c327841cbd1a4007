#include "TableQuery.h"
#include <QStringList>
#include <cmath>

namespace nervalo {

QString SelectList(std::span<const ColumnDef> defs) {
    QStringList parts;
    for (const ColumnDef& d : defs)
        parts << QString::fromUtf8(d.expr);
    return parts.join(QStringLiteral(", "));
}

void AddColumns(Table& table, std::span<const ColumnDef> defs) {
    for (const ColumnDef& d : defs)
        table.addColumn(QString::fromUtf8(d.name), d.type);
}

void AppendText(Column& column, const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    column.appendBytes(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
}

void AppendRow(Table& table, int first, const QSqlQuery& q, std::span<const ColumnDef> defs) {
    for (int i = 0; i < static_cast<int>(defs.size()); ++i) {
        Column& column = table.column(first + i);
        const QVariant v = q.value(i);
        if (v.isNull()) {
            column.appendNull();
            continue;
        }
        if (defs[i].conv == Conv::Clock) {
            const int minutes =
                static_cast<int>(std::lround((v.toDouble() - std::floor(v.toDouble())) * 1440)) % 1440;
            AppendText(column, QStringLiteral("%1:%2")
                                   .arg(minutes / 60, 2, 10, QLatin1Char('0'))
                                   .arg(minutes % 60, 2, 10, QLatin1Char('0')));
            continue;
        }
        switch (column.storage()) {
        case Storage::Int32:
            column.appendInt(v.toInt());
            break;
        case Storage::Float64:
            column.appendDouble(column.type() == ColumnType::Date ? std::floor(v.toDouble()) : v.toDouble());
            break;
        case Storage::Byte:
            column.appendBool(v.toInt() != 0);
            break;
        case Storage::Bytes:
            if (v.typeId() == QMetaType::QByteArray) {
                const QByteArray bytes = v.toByteArray();
                column.appendBytes(
                    std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
            } else {
                AppendText(column, v.toString());
            }
            break;
        }
    }
}

Table QueryTable(QSqlQuery& q, std::span<const ColumnDef> defs) {
    Table table;
    AddColumns(table, defs);
    while (q.next())
        AppendRow(table, 0, q, defs);
    return table;
}

} // namespace nervalo
