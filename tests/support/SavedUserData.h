#pragma once

#include "app/model/DataModel.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <pugixml.hpp>
#include <vector>

// What the user data file in a storage folder holds, read when this is made.
class SavedUserData {
public:
    explicit SavedUserData(const QString& storagePath)
    {
        QFile file(QDir(storagePath).filePath(DataModel::APPLICATION_DATA_FILE_PATH));
        if (!file.open(QIODevice::ReadOnly))
            return;
        const QByteArray bytes = file.readAll();
        m_readable = m_document.load_buffer(bytes.constData(), static_cast<size_t>(bytes.size()));
        for (auto node : m_document.child("App-data").child("completedActivities").children("completedActivity"))
            memories.push_back(node);
    }
    bool readable() const { return m_readable; }
    // A field of the profile, such as "babyName".
    QString profile(const char* field) const { return text(m_document.child("App-data"), field); }
    // What the first run's form saves: firstRun, parentName, babyName, babyGender and birthday.
    QStringList formFields() const
    {
        QStringList fields;
        for (const char* field : { "firstRun", "parentName", "babyName", "babyGender", "birthday" })
            fields << profile(field);
        return fields;
    }

    static QString text(const pugi::xml_node& node, const char* child) { return QString::fromUtf8(node.child(child).text().get()); }
    static QStringList milestones(const pugi::xml_node& memory)
    {
        QStringList texts;
        for (auto m : memory.child("milestones").children("milestone"))
            texts << QString::fromUtf8(m.text().get());
        return texts;
    }

    // The completedActivity elements, in the file's order.
    std::vector<pugi::xml_node> memories;

private:
    pugi::xml_document m_document;
    bool m_readable = false;
};
