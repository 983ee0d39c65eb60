#pragma once

#include "db/database.h"

namespace localbackend {

// Rows hold full addresses of posters and clips. When a kept data folder
// starts on other ports, the old origins are replaced by the new ones.
void rewriteOrigins(Database &database, const QString &mainOrigin, const QString &mediaOrigin);

} // namespace localbackend
