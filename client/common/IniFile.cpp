/*
 * Loads an INI profile into a list of lines, each tagged with the section it falls under and, for
 * "key=value" lines, with its key. Reads and writes look lines up by section and key, ignoring
 * case, and Save writes the whole list back with CRLF endings. Lines without a key, such as
 * comments, blanks and unknown text, keep their text and are written back unchanged. A write
 * replaces the first matching line or inserts after the section's last line, adding a header at
 * the end when the section is new.
 */
#include "IniFile.h"
#include <QFile>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace nervalo {

namespace {
// Section and key names match regardless of case, using Qt's case folding.
bool SameName(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}
} // namespace

IniFile::IniFile(QString path) : path_(std::move(path)) {
    // A missing or unreadable file leaves lines_ empty, so reads answer their fallbacks and Save
    // writes only what was written since.
    QFile f(path_);
    if (!f.open(QIODevice::ReadOnly))
        return;
    QString section;
    // Splitting on '\n' and chopping a trailing '\r' reads both LF and CRLF files.
    for (QString text : QString::fromUtf8(f.readAll()).split('\n')) {
        if (text.endsWith('\r'))
            text.chop(1);
        const QString t = text.trimmed();
        Line line{section, QString(), text};
        if (t.startsWith('[') && t.endsWith(']')) {
            section = t.mid(1, t.size() - 2).trimmed();
            line.section = section;
        } else if (const qsizetype eq = t.indexOf('='); eq > 0) {
            line.key = t.left(eq).trimmed();
        }
        lines_ << line;
    }
    // Save ends every line with CRLF, so the file's final newline splits into an empty last
    // element; dropping trailing blanks keeps each load-and-save from adding another blank line.
    while (!lines_.isEmpty() && lines_.last().text.trimmed().isEmpty())
        lines_.removeLast();
}

bool IniFile::Exists() const {
    return QFile::exists(path_);
}

// The first matching line wins; later duplicates of a key are never read.
const IniFile::Line* IniFile::Find(const QString& section, const QString& key) const {
    for (const Line& l : lines_) {
        if (!l.key.isEmpty() && SameName(l.section, section) && SameName(l.key, key))
            return &l;
    }
    return nullptr;
}

QString IniFile::ReadString(const QString& section, const QString& key, const QString& fallback) const {
    const Line* l = Find(section, key);
    if (!l)
        return fallback;
    // The value is everything after the first '=' of the untrimmed text, spaces included: "Sunucu
    // = a" gives " a".
    return l->text.mid(l->text.indexOf('=') + 1);
}

bool IniFile::ReadBool(const QString& section, const QString& key, bool fallback) const {
    // An empty fallback makes a missing key fall through to the bool fallback.
    const QString v = ReadString(section, key, QString()).trimmed();
    if (v == QLatin1String("1"))
        return true;
    if (v == QLatin1String("0"))
        return false;
    return fallback;
}

void IniFile::WriteString(const QString& section, const QString& key, const QString& value) {
    const QString text = key + '=' + value;
    for (Line& l : lines_) {
        if (!l.key.isEmpty() && SameName(l.section, section) && SameName(l.key, key)) {
            // The whole line is replaced by "key=value", so the line's earlier spacing is lost.
            l.text = text;
            return;
        }
    }
    // This points just past the section's last line of any kind, header, blank or comment, so a
    // new key follows whatever the section already holds.
    qsizetype insertAt = -1;
    for (qsizetype i = 0; i < lines_.size(); ++i) {
        if (SameName(lines_[i].section, section))
            insertAt = i + 1;
    }
    if (insertAt < 0) {
        lines_ << Line{section, QString(), '[' + section + ']'};
        insertAt = lines_.size();
    }
    lines_.insert(insertAt, Line{section, key, text});
}

void IniFile::WriteBool(const QString& section, const QString& key, bool value) {
    WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

bool IniFile::Save() const {
    // Created owner-only, and narrowed again if it existed: it holds a password.
    const int fd =
        ::open(QFile::encodeName(path_).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    ::fchmod(fd, 0600);
    QFile f;
    // With AutoCloseHandle the QFile owns fd once open succeeds; on failure it is closed here.
    if (!f.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    QString out;
    for (const Line& l : lines_)
        out += l.text + QStringLiteral("\r\n");
    const QByteArray bytes = out.toUtf8();
    // Success needs every byte written and flushed; f closes the descriptor when it goes out of
    // scope.
    return f.write(bytes) == bytes.size() && f.flush();
}

} // namespace nervalo
