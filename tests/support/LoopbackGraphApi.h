#pragma once

#include "support/LoopbackHttpServer.h"
#include "support/MultipartForm.h"

// A loopback stand-in for Facebook's Graph API, speaking the two calls the app
// makes for one valid token: a photo post to /me/photos (a multipart upload
// with a JPEG) and a status post to /me/feed (a form). Other tokens get
// Facebook's invalid-token error, other paths its unknown-path error.
class LoopbackGraphApi {
public:
    enum class Answer { Speak, ServerError, Hold };
    using Request = LoopbackHttpServer::Request;

    static inline const QString VERSION = QStringLiteral("/v19.0");

    explicit LoopbackGraphApi(QString token)
        : m_token(std::move(token))
        , m_server([this](const Request& request) { return reply(request); })
    {
    }

    // The base address, its version included.
    QUrl url() const { return m_server.url(VERSION); }
    void setAnswer(Answer answer) { m_answer = answer; }
    const std::vector<Request>& requests() const { return m_server.requests(); }
    int heldCount() const { return m_server.heldCount(); }
    void releaseHeld() { m_server.releaseHeld(); }

    // A request's parameters by name: the form's fields, or the multipart form's parts.
    static QByteArray parameter(const Request& request, const QByteArray& name)
    {
        if (request.contentType().startsWith("multipart/form-data")) {
            for (const MultipartForm::Part& part : MultipartForm::parse(request.contentType(), request.body))
                if (part.name == name)
                    return part.data;
            return {};
        }
        return request.field(QString::fromLatin1(name)).toUtf8();
    }

private:
    LoopbackHttpServer::Reply reply(const Request& request) const
    {
        using Kind = LoopbackHttpServer::Reply::Kind;
        if (m_answer == Answer::Hold)
            return { .kind = Kind::Hold };
        if (m_answer == Answer::ServerError)
            return json(500, R"({"error":{"message":"An unexpected error has occurred.","type":"OAuthException","code":2,"is_transient":true}})");
        if (request.method != "POST" || (request.path != VERSION + "/me/photos" && request.path != VERSION + "/me/feed"))
            return json(400, R"({"error":{"message":"Unknown path components","type":"OAuthException","code":2500}})");
        if (parameter(request, "access_token") != m_token.toUtf8())
            return json(400, R"({"error":{"message":"Invalid OAuth access token.","type":"OAuthException","code":190}})");
        if (request.path.endsWith("/me/photos"))
            return json(200, R"({"id":"1001","post_id":"2002_1001"})");
        return json(200, R"({"id":"2002_3003"})");
    }
    static LoopbackHttpServer::Reply json(int status, const QByteArray& body)
    {
        return { .status = status, .contentType = "application/json", .body = body };
    }

    QString m_token;
    Answer m_answer = Answer::Speak;
    LoopbackHttpServer m_server;
};
