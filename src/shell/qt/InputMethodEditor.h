#pragma once

#include <QString>
#include <QVariant>

// A Qt text editor (QLineEdit, QPlainTextEdit) that also tells the input
// method how to label the return key and which language to offer: Qt Widgets
// has no setters for either, the input method only asks for them.
template<class Editor>
class InputMethodEditor : public Editor {
public:
    using Editor::Editor;
    using Editor::inputMethodQuery;

    void setEnterKeyType(Qt::EnterKeyType type) { m_enterKeyType = type; }
    void setPreferredLanguage(const QString& locale) { m_preferredLanguage = locale; }

    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override
    {
        switch (query) {
        case Qt::ImEnterKeyType:
            return int(m_enterKeyType);
        case Qt::ImPreferredLanguage:
            return m_preferredLanguage;
        default:
            return Editor::inputMethodQuery(query);
        }
    }

private:
    Qt::EnterKeyType m_enterKeyType = Qt::EnterKeyDefault;
    QString m_preferredLanguage;
};
