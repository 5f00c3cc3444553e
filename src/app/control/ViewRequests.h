#pragma once

#include <QString>
#include <any>

// What views ask of the root view and of each other, sent on the bus as
// ViewEvents: a screen to show or to go back from, a dialog to open or close.
class ViewRequests {
public:
    // A ViewEvent of that type carrying that data.
    static void send(const QString& type, std::any data = {});
    // The navigation's next screen: the one of that id, built from data.
    static void showScreen(const QString& id, std::any data = {});
};
