#pragma once

namespace sonalto {

// TagLib 1.13 fills some of its ID3v2 tables on first use without a lock (the roles of an
// involved-people frame, for one): two threads that use them first at the same time race, and
// lose entries or memory. The first caller fills them all, once, before any other caller of the
// tag layer goes on; every entry point that hands ID3v2 work to TagLib calls this first.
void WarmUpTagLib();

}  // namespace sonalto
