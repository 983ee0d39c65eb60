// The ".env" file beside the executable: any bytes, loaded and read by the
// settings and the update switch as start-up reads it.
#include "fuzz_input.h"
#include "platform/env_file.h"
#include "services/app_settings.h"
#include "services/update_checker.h"

#include <QFile>
#include <QTemporaryDir>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzzing::application();
    static QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral(".env"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            qFatal("cannot write %s", qPrintable(path));
        file.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    try {
        const EnvFile env = EnvFile::load(path);
        AppSettings settings;
        settings.load(env);
        UpdateChecker::configure(env);
        if (env.contains(QStringLiteral("SUPABASE_URL")))
            (void)env.value(QStringLiteral("SUPABASE_URL"));
    } catch (const EnvFileError &) {
        // A missing key or an empty file is reported this way.
    }
    return 0;
}
