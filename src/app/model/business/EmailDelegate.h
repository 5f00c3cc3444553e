#pragma once

#include <QString>

// Shares a memory by e-mail: composes the subject and body and hands a mail
// link without a recipient to the system, whose mail app starts the message.
class EmailDelegate {
    class SingletonEnforcer;

public:
    static EmailDelegate& getInstance();
    // Only getInstance holds the token; any other construction throws
    // std::logic_error("You cannot instantiate this class.").
    explicit EmailDelegate(const SingletonEnforcer* token);

    // Both texts without markup: the activity's title, and the memory (perhaps
    // followed by the milestone sentence) or the empty text.
    void email(const QString& activityName, const QString& comment);

    // The mail link email() opens, every character the mailto scheme reserves
    // percent-encoded (RFC 6068), line breaks as %0D%0A.
    static QString mailLink(const QString& activityName, const QString& comment);

private:
    static const SingletonEnforcer s_token;
};
