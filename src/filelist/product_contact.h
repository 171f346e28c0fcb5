#pragma once

namespace sonalto {

// Where users are sent for help when files cannot be loaded.
inline constexpr char kSupportAddress[] = "support@sonalto.app";

}  // namespace sonalto
