#pragma once

#include <QString>
#include <QStringList>

namespace stage {

// What one art file uses that the loader does not draw, or draws only in part.
// Each distinct note is written once, as "art X.svg: note", when the file is done.
class ArtReport {
public:
    explicit ArtReport(QString fileName)
        : m_fileName(std::move(fileName))
    {
    }

    const QString& fileName() const { return m_fileName; }
    // An element ("<clipPath>") or attribute ("attribute filter") the loader leaves out.
    void unsupported(const QString& feature);
    void note(const QString& text);
    // The full line for a message about this file.
    QString line(const QString& text) const;
    // Writes the collected notes as debug lines.
    void flush();

private:
    QString m_fileName;
    QStringList m_notes;
};

} // namespace stage
