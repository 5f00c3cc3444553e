#pragma once

#include <QString>
#include <QStringView>

namespace stage {

// Reads the number lists of SVG attributes (path data, points, transforms,
// view boxes): numbers separated by white space and at most one comma, where
// "1.5.5" is two numbers and "-1-2" is two numbers too.
class SvgNumberReader {
public:
    explicit SvgNumberReader(QStringView text)
        : m_text(text)
    {
    }
    // The reader only views its text: a temporary string would be gone before the reading.
    explicit SvgNumberReader(QString&&) = delete;

    // Skips white space and one comma.
    void skipSeparators();
    void skipSpaces();
    bool atEnd() const { return m_pos >= m_text.size(); }
    QChar peek() const { return atEnd() ? QChar() : m_text[m_pos]; }
    QChar take() { return atEnd() ? QChar() : m_text[m_pos++]; }
    qsizetype position() const { return m_pos; }

    // A number, then separators. False (and nothing read) when none starts here.
    bool readNumber(double& value);
    // An arc flag: a single 0 or 1, which needs no separator after it.
    bool readFlag(bool& value);

private:
    QStringView m_text;
    qsizetype m_pos = 0;
};

} // namespace stage
