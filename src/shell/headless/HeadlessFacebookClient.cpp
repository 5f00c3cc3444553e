/*
 * Plays the part of Facebook for a script: each request is written to the output at once, and its
 * answer is queued on the run loop. The current session supplies the access token, while a second,
 * kept session is what init() brings back. Answers hold the client weakly, so it must be owned by
 * a shared_ptr for them to arrive.
 */
#include "shell/headless/HeadlessFacebookClient.h"

#include "stage/core/RunLoop.h"

#include <QJsonObject>

namespace headless {

namespace {
const QString TOKEN = QStringLiteral("headless-session");
}

HeadlessFacebookClient::HeadlessFacebookClient(HeadlessOutput& output, stage::RunLoop& loop)
    : m_output(output)
    , m_loop(loop)
{
}

void HeadlessFacebookClient::init(const QString& appId, SessionCallback callback)
{
    m_output.facebook(QStringLiteral("init"), appId);
    // Replaces the current session, so one from a log-in that was not kept ends here.
    m_session = m_kept;
    // The session is copied into the answer, so a log-in made before it runs does not change what
    // this callback gets.
    answerLater(0, [callback = std::move(callback), session = m_session] { callback(session); });
}

void HeadlessFacebookClient::login(SessionCallback callback, const QStringList& permissions, std::shared_ptr<stage::WebView>)
{
    m_output.facebook(QStringLiteral("login"), permissions.join(QLatin1Char(',')));
    m_session = Session { TOKEN, 0 };
    if (m_keepSession)
        m_kept = m_session;
    answerLater(0, [callback = std::move(callback), session = m_session] { callback(session); });
}

QString HeadlessFacebookClient::accessToken() const
{
    return m_session ? m_session->accessToken : QString();
}

void HeadlessFacebookClient::api(const QString& path, const Parameters& parameters, const QString& method, ResultCallback callback)
{
    m_output.facebook(QStringLiteral("api"), method + QLatin1Char(' ') + path + described(parameters));
    succeedLater(std::move(callback));
}

void HeadlessFacebookClient::postData(const QString& path, const Parameters& parameters, ResultCallback callback)
{
    m_output.facebook(QStringLiteral("post"), path + described(parameters));
    succeedLater(std::move(callback));
}

void HeadlessFacebookClient::succeedLater(ResultCallback callback)
{
    answerLater(ANSWER_DELAY_MS, [callback = std::move(callback)] { callback({ QJsonObject { { QStringLiteral("id"), QStringLiteral("headless") } }, {} }); });
}

void HeadlessFacebookClient::answerLater(double delayMs, std::function<void()> fn)
{
    // When the client is gone by the time the delay is over, the callback is dropped without a
    // call.
    m_loop.callLater(delayMs, [alive = weak_from_this(), fn = std::move(fn)] {
        if (alive.lock())
            fn();
    });
}

QString HeadlessFacebookClient::described(const Parameters& parameters)
{
    // Each parameter begins with its own separator, so callers can append the text directly to a
    // path. A message "Hi" and a 640 by 480 image give " | message=Hi | picture=640x480 picture"
    // when they are named message and picture.
    QString text;
    for (const auto& [name, value] : parameters) {
        text += QStringLiteral(" | ") + name;
        // The name is already written, so the line shows that a token was passed but not its
        // value.
        if (name == QLatin1String("access_token"))
            continue;
        if (const auto* picture = std::get_if<QImage>(&value))
            text += QStringLiteral("=%1x%2 picture").arg(picture->width()).arg(picture->height());
        else
            text += QLatin1Char('=') + std::get<QString>(value);
    }
    return text;
}

} // namespace headless
