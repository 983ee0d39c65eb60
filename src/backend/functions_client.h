#pragma once

#include "http_transport.h"

#include <QByteArray>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <QCoro/QCoroTask>

#include <chrono>

namespace backend {

class SupabaseClient;

struct FunctionCall
{
    QByteArray method = "POST";
    // Invalid: no body. QByteArray: sent as bytes; QString: as text; any
    // other value as JSON. A Content-Type in the headers wins.
    QVariant body {};
    HeaderList headers {}; // an Authorization here replaces the user's token
    std::chrono::milliseconds timeout { 0 }; // 0: the client's default
    QPointer<QObject> owner {};              // none: the client (see HttpCall)
};

struct FunctionResponse
{
    int status = 0;
    QByteArray contentType;
    QByteArray body;

    // The body decoded as JSON; invalid when it is not JSON.
    QVariant json() const;
};

// Edge functions under functions/v1/<name>.
class FunctionsClient
{
public:
    explicit FunctionsClient(SupabaseClient *client);

    // Any status outside 200-299 throws BackendError with that status; so do
    // a relay failure of the platform, a connection failure and the time-out.
    QCoro::Task<FunctionResponse> invoke(const QString &name, FunctionCall call = {});

private:
    QPointer<SupabaseClient> m_client;
};

} // namespace backend
