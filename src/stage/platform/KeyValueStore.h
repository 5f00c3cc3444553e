#pragma once

#include <QHash>
#include <QString>
#include <optional>

namespace stage {

// A small named store of text values kept in the app's private storage.
// Every set is written to disk at once (atomically).
class KeyValueStore {
public:
    // Far above what a store of a few flags and ids ever holds.
    static constexpr qint64 kMaxFileBytes = 1024 * 1024;

    // Opens (or starts) the store `name` inside folder. A damaged or oversized
    // store is kept aside and the store starts empty; one that cannot be read
    // starts empty and is never written over.
    KeyValueStore(const QString& folder, const QString& name);

    std::optional<QString> value(const QString& key) const;
    // The value holds for this run in any case; false when it could not be
    // written to disk (the file then keeps what it held; the reason is a debug line).
    bool setValue(const QString& key, const QString& value);
    QString path() const { return m_path; }

private:
    void load();
    bool save() const;

    QString m_path;
    QHash<QString, QString> m_values;
    bool m_unreadable = false;
};

} // namespace stage
