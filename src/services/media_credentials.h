#pragma once

#include <QString>

#include <QCoro/QCoroTask>

// Where download requests get the media server's Authorization value from.
class MediaCredentials
{
public:
    virtual ~MediaCredentials() = default;
    // "Basic ..."; throws when the credentials cannot be had.
    virtual QCoro::Task<QString> authorizationHeader() = 0;
    // The server refused them: the next call fetches anew.
    virtual void forget() = 0;
};

// The process's credentials, kept in memory by Constants.
class ConstantsMediaCredentials : public MediaCredentials
{
public:
    QCoro::Task<QString> authorizationHeader() override;
    void forget() override;
};
