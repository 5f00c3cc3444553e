#include "ScriptFixture.h"
#include "shell/headless/HeadlessFacebookClient.h"
#include "stage/platform/FacebookClient.h"

#include <gtest/gtest.h>

using Session = stage::FacebookClient::Session;
using Result = stage::FacebookClient::Result;

TEST(HeadlessFacebookClient, WritesEachCallAndAnswersAsAFacebookThatLetsTheUserIn)
{
    ScriptFixture f;
    stage::FacebookClient* client = stage::FacebookClient::current();
    ASSERT_NE(client, nullptr);

    std::vector<std::optional<Session>> sessions;
    const auto record = [&](const std::optional<Session>& session) { sessions.push_back(session); };
    client->init("123456789012345", record);
    // Nothing is answered inside the call itself; the callback waits for the loop.
    EXPECT_TRUE(sessions.empty());
    f.shell.runLoop().advance(1);
    ASSERT_EQ(sessions.size(), 1u);
    // Nobody has logged in yet, so the answer is an empty session.
    EXPECT_FALSE(sessions[0]);

    client->login(record, { "publish_stream", "user_website" }, nullptr);
    f.shell.runLoop().advance(1);
    ASSERT_EQ(sessions.size(), 2u);
    EXPECT_TRUE(sessions[1]);
    // Kept for the next share of the run.
    client->init("123456789012345", record);
    f.shell.runLoop().advance(1);
    // The same init call now brings a session, because the login before it is remembered.
    EXPECT_TRUE(sessions[2]);

    std::vector<Result> results;
    QImage photo(30, 40, QImage::Format_RGB32);
    client->api("/me/photos", { { "access_token", client->accessToken() }, { "message", "Hi\nthere" }, { "fileName", "FILE_NAME" }, { "image", photo } },
        "POST", [&](const Result& r) { results.push_back(r); });
    client->postData("/me/feed", { { "message", "" } }, [&](const Result& r) { results.push_back(r); });
    // The two steps close in on the delay: 10 ms before it nothing has come, 10 ms after it both
    // answers have.
    f.shell.runLoop().advance(headless::HeadlessFacebookClient::ANSWER_DELAY_MS - 10);
    EXPECT_TRUE(results.empty());
    f.shell.runLoop().advance(20);
    ASSERT_EQ(results.size(), 2u);
    EXPECT_TRUE(results[0].success && results[1].success);

    // Breaks in a message become spaces, a picture is written as its size, and the access token
    // appears by name without its value.
    EXPECT_EQ(f.handOffs.str(),
        "facebook init 123456789012345\n"
        "facebook login publish_stream,user_website\n"
        "facebook init 123456789012345\n"
        "facebook api POST /me/photos | access_token | message=Hi there | fileName=FILE_NAME | image=30x40 picture\n"
        "facebook post /me/feed | message=\n");
    // Searches the whole output, so the token's value may not turn up in any other line either.
    EXPECT_EQ(f.handOffs.str().find(client->accessToken().toStdString()), std::string::npos);
}
