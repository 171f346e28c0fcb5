#pragma once

#include <string>
#include <vector>

namespace sonalto::cli {

// verify: checks every target the manifests list as converted or kept (each source's last line)
// against what its line recorded: that it is there, of the size and with the bytes it had. One
// line per target, TARGET<TAB>OK or TARGET<TAB>FAILED<TAB>REASON; exit status 0 when every
// target is as written, 1 when one is not, 2 when a manifest cannot be read.
int RunVerifyManifests(const std::vector<std::string>& manifests);

}  // namespace sonalto::cli
