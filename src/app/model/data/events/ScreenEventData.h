#pragma once

#include <QString>
#include <any>

// The payload of every navigation request: which screen, and what it is built from.
struct ScreenEventData {
    explicit ScreenEventData(QString id = {}, std::any data = QString())
        : id(std::move(id))
        , data(std::move(data))
    {
    }
    QString id;
    std::any data;
};
