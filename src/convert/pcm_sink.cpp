/*
 * Looks up the opener for a target format and lets it build the sink.
 */
#include "convert/pcm_sink.h"

#include <unistd.h>

#include "base/reason.h"
#include "convert/sinks/target_sinks.h"

namespace sonalto {

std::unique_ptr<PcmSink> OpenSink(FormatCode targetFormat, const AppSettings& settings,
                                  const SinkSource& source, int descriptor, Reason& failure) {
    const SinkOpener open = FindSinkOpener(targetFormat);
    // The descriptor was handed over by the caller, so with no opener to take it, it is closed
    // here.
    if (open == nullptr) {
        ::close(descriptor);
        failure = Reason(ReasonCode::NoEncoder);
        return nullptr;
    }
    return open(settings, source, descriptor, failure);
}

}  // namespace sonalto
