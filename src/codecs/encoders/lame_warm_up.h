#pragma once

namespace sonalto {

// LAME keeps tables for the whole process that it fills the first time an encoder is set up,
// and it marks some of them filled before filling them: a second thread setting up at that
// moment would encode with half-filled tables. This sets up one encoder once, so that every
// table is complete before any encoder object uses LAME. Call it before the first LAME call of
// an object; after the first call it costs one atomic load.
void WarmUpLame();

}  // namespace sonalto
