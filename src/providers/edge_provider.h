#pragma once

#include "platform/controller.h"

#include <QPointer>

namespace backend {
class SupabaseClient;
}

// The gateway through which the catalogue is read from the hosted back end.
// It holds the process's one back-end client, which other parts also reach
// through it.
class EdgeProvider : public Controller
{
    Q_OBJECT
public:
    explicit EdgeProvider(backend::SupabaseClient *client, QObject *parent = nullptr);

    backend::SupabaseClient *client() const { return m_client; }

private:
    QPointer<backend::SupabaseClient> m_client;
};
