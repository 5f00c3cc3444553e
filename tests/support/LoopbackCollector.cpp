/*
 * Turns the chosen Answer into the server's reply, reading it afresh at each call.
 */
#include "support/LoopbackCollector.h"

// m_answer is declared before m_server, so it is set before the server can call reply().
LoopbackCollector::LoopbackCollector(Answer answer)
    : m_answer(answer)
    , m_server([this](const LoopbackHttpServer::Request&) { return reply(); })
{
}

LoopbackHttpServer::Reply LoopbackCollector::reply() const
{
    using Kind = LoopbackHttpServer::Reply::Kind;
    switch (m_answer) {
    case Answer::Ok:
        break;
    case Answer::ServerError:
        return { .status = 500 };
    case Answer::Close:
        return { .kind = Kind::Close };
    case Answer::Hold:
        return { .kind = Kind::Hold };
    }
    return {};
}
