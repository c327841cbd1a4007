#include "TableQuery.h"
#include <QStringList>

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

void AppendRow(Table& table, int first, const QSqlQuery& q, std::span<const ColumnDef> defs) {
    for (int i = 0; i < static_cast<int>(defs.size()); ++i) {
        Column& column = table.column(first + i);
        const QVariant v = q.value(i);
        if (v.isNull()) {
            column.appendNull();
            continue;
        }
        switch (column.storage()) {
        case Storage::Int32:
            column.appendInt(v.toInt());
            break;
        case Storage::Float64:
            column.appendDouble(v.toDouble());
            break;
        case Storage::Byte:
            column.appendBool(v.toInt() != 0);
            break;
        case Storage::Bytes: {
            const QByteArray utf8 = v.toString().toUtf8();
            column.appendBytes(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
            break;
        }
        }
    }
}

} // namespace nervalo
