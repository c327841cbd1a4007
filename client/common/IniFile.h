#pragma once
// A small INI profile file: "[section]" lines and "key=value" lines, UTF-8,
// keys written as they are (QSettings would escape a key such as "hatırla").
// Reading a missing file gives an empty profile; unknown lines are kept.
#include <QList>
#include <QString>

namespace nervalo {

class IniFile final {
public:
    explicit IniFile(QString path);

    bool Exists() const;
    QString ReadString(const QString& section, const QString& key, const QString& fallback) const;
    // "1" is true, "0" false; anything else (or a missing key) gives `fallback`.
    bool ReadBool(const QString& section, const QString& key, bool fallback) const;

    void WriteString(const QString& section, const QString& key, const QString& value);
    void WriteBool(const QString& section, const QString& key, bool value);

    // Writes the profile back; the file is readable by its owner only.
    // False when it cannot be written.
    bool Save() const;

private:
    struct Line {
        QString section; // the section this line belongs to
        QString key;     // empty for section headers and other lines
        QString text;    // the line as written
    };
    const Line* Find(const QString& section, const QString& key) const;

    QString path_;
    QList<Line> lines_;
};

} // namespace nervalo
