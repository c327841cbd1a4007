#pragma once
// Search folding: upper case with Turkish letters reduced to their plain
// Latin base, so "yağ filtresi", "YAG FILTRESI" and "YAĞ FİLTRESİ" compare
// equal. ı, I, i and İ all fold to I; ş→S, ğ→G, ü→U, ö→O, ç→C; other
// accents are dropped the same way.
#include <QString>
#include <QStringList>

namespace nervalo {

QString FoldForSearch(QStringView text);

// The blank-separated words of `text`, folded, without repeats, in order.
QStringList SearchWords(QStringView text);

} // namespace nervalo
