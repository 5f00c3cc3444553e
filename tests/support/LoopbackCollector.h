#pragma once

#include "support/LoopbackHttpServer.h"

// A loopback server standing in for the analytics collection endpoint: it
// keeps every request it receives and answers it as told (or holds the answer
// back until released).
class LoopbackCollector {
public:
    enum class Answer { Ok, ServerError, Close, Hold };
    using Request = LoopbackHttpServer::Request;

    explicit LoopbackCollector(Answer answer = Answer::Ok);

    QUrl url() const { return m_server.url(QStringLiteral("/collect")); }
    void setAnswer(Answer answer) { m_answer = answer; }
    const std::vector<Request>& requests() const { return m_server.requests(); }
    int heldCount() const { return m_server.heldCount(); }
    // Answers every held request with 200.
    void releaseHeld() { m_server.releaseHeld(); }

private:
    LoopbackHttpServer::Reply reply() const;

    Answer m_answer;
    LoopbackHttpServer m_server;
};
