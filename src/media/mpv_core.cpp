#include "media/mpv_core.h"

#include "media/media_engine.h"
#include "media/mpv_names.h"

#include <QThreadPool>

namespace {

struct Option
{
    const char *name;
    QByteArray value;
};

// The engine's defaults for every player; players set only the address and,
// for streams, the HTTP headers.
QList<Option> defaultOptions()
{
    QList<Option> options = {
        {"vo", mpvnames::kRenderVideoOutput},
        {"ytdl", "no"},          // else a failed HTTP load runs the ytdl hook
        {"keep-open", "yes"},    // position and duration stay readable at the end
        {"idle", "yes"},
        {"hwdec", "no"},         // works with both render paths everywhere
        {"cache", "yes"},
        {"demuxer-max-bytes", "64MiB"},
        {"network-timeout", "20"},
        {"user-agent", "RudavizEzArizi/" RUDAVIZ_VERSION},
        {"audio-client-name", "RudavizEzArizi"},
        {"input-default-bindings", "no"},
        {"input-vo-keyboard", "no"},
        {"osc", "no"},
        {"terminal", "no"},
    };
    const QString audioOutput = MediaEngine::audioOutput();
    if (!audioOutput.isEmpty())
        options.append({"ao", audioOutput.toUtf8()});
    return options;
}

} // namespace

std::shared_ptr<MpvCore> MpvCore::create(QString *error)
{
    MediaEngine::ensureInitialized();
    mpv_handle *handle = mpv_create();
    if (!handle) {
        *error = QStringLiteral("The media engine could not be created");
        return nullptr;
    }
    for (const Option &option : defaultOptions()) {
        const int status = mpv_set_option_string(handle, option.name, option.value.constData());
        if (status < 0) {
            *error = QStringLiteral("The media engine refused option %1: %2")
                         .arg(QLatin1String(option.name), QLatin1String(mpv_error_string(status)));
            mpv_terminate_destroy(handle);
            return nullptr;
        }
    }
    mpv_request_log_messages(handle, mpvnames::kLogLevel);
    const int status = mpv_initialize(handle);
    if (status < 0) {
        *error = QStringLiteral("The media engine could not start: %1")
                     .arg(QLatin1String(mpv_error_string(status)));
        mpv_terminate_destroy(handle);
        return nullptr;
    }
    return std::shared_ptr<MpvCore>(new MpvCore(handle));
}

MpvCore::~MpvCore()
{
    mpv_handle *handle = m_handle;
    QThreadPool::globalInstance()->start([handle] { mpv_terminate_destroy(handle); });
}
