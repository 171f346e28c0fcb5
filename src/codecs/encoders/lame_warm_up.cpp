#include "codecs/encoders/lame_warm_up.h"

#include <lame/lame.h>

#include <memory>
#include <mutex>

namespace sonalto {
namespace {

struct LameCloser {
    void operator()(lame_global_flags* lame) const { lame_close(lame); }
};

void FillTables() {
    // lame_init fills the logarithm table, lame_init_params the quantizer tables; the library's
    // default parameters are a valid set-up.
    std::unique_ptr<lame_global_flags, LameCloser> lame(lame_init());
    if (lame) lame_init_params(lame.get());
}

}  // namespace

void WarmUpLame() {
    // The one piece of process-wide state here, standing for LAME's own.
    static std::once_flag filled;
    std::call_once(filled, FillTables);
}

}  // namespace sonalto
