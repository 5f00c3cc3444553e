#pragma once

#include "shell/headless/HeadlessOutput.h"
#include "stage/core/Forward.h"
#include "stage/platform/FacebookClient.h"

#include <memory>

namespace headless {

// The Facebook of scripted runs: it writes each call as a "facebook CALL ..."
// line and answers as a Facebook would where the user logs in and every post
// goes through: init finds the session a log-in of this run kept, a log-in
// gives a session at once, a call succeeds after ANSWER_DELAY_MS (time for a
// script to look at the dialog shown meanwhile). Nothing leaves the machine;
// a parameter's picture is written as its size, the token never.
class HeadlessFacebookClient final : public stage::FacebookClient, public std::enable_shared_from_this<HeadlessFacebookClient> {
public:
    static constexpr double ANSWER_DELAY_MS = 500;

    // Both are borrowed and must outlive the client's answers (the shell's own).
    HeadlessFacebookClient(HeadlessOutput& output, stage::RunLoop& loop);

    void init(const QString& appId, SessionCallback callback) override;
    void setSessionKeeping(bool keep) override { m_keepSession = keep; }
    void login(SessionCallback callback, const QStringList& permissions, std::shared_ptr<stage::WebView> webView) override;
    QString accessToken() const override;
    void api(const QString& path, const Parameters& parameters, const QString& method, ResultCallback callback) override;
    void postData(const QString& path, const Parameters& parameters, ResultCallback callback) override;

private:
    void answerLater(double delayMs, std::function<void()> fn);
    void succeedLater(ResultCallback callback);
    static QString described(const Parameters& parameters);

    HeadlessOutput& m_output;
    stage::RunLoop& m_loop;
    bool m_keepSession = true;
    std::optional<Session> m_session;
    std::optional<Session> m_kept;
};

} // namespace headless
