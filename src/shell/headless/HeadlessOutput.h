#pragma once

#include <QString>
#include <iostream>

namespace headless {

// Where a headless run shows what the app hands to the outside world: one line
// per hand-off, flushed at once so a process reading the output sees it as it
// happens. The platform fakes write here; tests give it a string stream.
class HeadlessOutput {
public:
    // The stream is borrowed and must outlive this object.
    explicit HeadlessOutput(std::ostream& stream = std::cout);

    void openUrl(const QString& url);
    void webView(const QString& url);
    void analyticsScreenView(const QString& name);
    void analyticsEvent(const QString& category, const QString& action);
    // "facebook CALL DETAILS" (no details: "facebook CALL").
    void facebook(const QString& call, const QString& details = {});

    // One line as given; line breaks inside it become spaces so that a
    // hand-off never spans two lines.
    void writeLine(const QString& line);

private:
    std::ostream& m_stream;
};

} // namespace headless
