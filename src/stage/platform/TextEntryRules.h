#pragma once

#include <QString>
#include <optional>
#include <vector>

namespace stage {

// What a native text input lets the user type: the characters its restrict
// pattern allows and no more than maxChars in all.
//
// The pattern lists the characters allowed ("A-Z 0-9"); a caret switches to
// listing characters refused ("^0-9", "A-Z^Q"), and a pattern that starts with
// one allows everything it does not refuse. Later entries win over earlier
// ones. A backslash takes the next character literally ("\\-", "\\^", "\\\\").
// An empty pattern allows nothing; no pattern allows everything.
class TextEntryRules {
public:
    TextEntryRules(const std::optional<QString>& restrict, int maxChars);

    bool allows(QChar character) const;
    // The part of typed text that goes in when keptLength characters of the
    // present text stay: refused characters are dropped, the rest cut at the limit.
    QString admit(const QString& typed, qsizetype keptLength) const;

private:
    struct Range {
        QChar first;
        QChar last;
        bool allowed;
    };
    void parse(const QString& pattern);

    bool m_restricted;
    bool m_allowedByDefault = true;
    std::vector<Range> m_ranges;
    int m_maxChars;
};

} // namespace stage
